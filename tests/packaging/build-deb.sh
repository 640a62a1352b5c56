# Sourced: build_deb BUILD DIR makes the .deb of a configured build in DIR and prints its path.
build_deb() {
    local build=$1 dir=$2 deb
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$dir" >"$dir/cpack.log" 2>&1 \
        || { cat "$dir/cpack.log" >&2; echo "FAIL: cpack" >&2; return 1; }
    deb=$(echo "$dir"/calc87_*.deb)
    [ -f "$deb" ] || { echo "FAIL: cpack made no calc87_*.deb" >&2; return 1; }
    echo "$deb"
}
