#!/usr/bin/env bash
# Builds the core and its tests for a Debian architecture, runs them (under qemu-user, or
# natively for amd64 and i386) and compares the key scripts' output with the native core's.
# i386 runs under qemu-i386 where the kernel cannot run 32-bit x86 programs (a tiny one is
# tried first), or whenever CALC87_I386_UNDER_QEMU=1:
#   tools/cross-core-test.sh ARCH    (amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x)
#   tools/cross-core-test.sh all     (each of those in turn, one line of result and time each)
# The build goes to build/core-ARCH (amd64: the core-o3 build itself); the native runner
# comes from the core-o3 build. With "all", each architecture's output goes to
# build/cross-logs/ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."

release_architectures=(amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x)

[ $# -eq 1 ] || { echo "usage: $0 ARCH|all" >&2; exit 2; }
arch=$1

if [ "$arch" = all ]; then
    mkdir -p build/cross-logs
    failed=0
    for a in "${release_architectures[@]}"; do
        start=$SECONDS
        if bash "$0" "$a" >"build/cross-logs/$a.log" 2>&1; then result=pass; else
            result=FAIL
            failed=1
        fi
        seconds=$((SECONDS - start))
        libs=$(sed -n 's/^libraries: //p' "build/cross-logs/$a.log")
        keys=$(sed -n 's/^key scripts: \([0-9]* steps identical\|the reference\).*/\1/p
                       s/^key scripts: .* differs .*/DIFFER/p' \
            "build/cross-logs/$a.log")
        printf '%-9s %-4s %2d min %02d s  libraries %-9s  key scripts %s\n' "$a" "$result" \
            $((seconds / 60)) $((seconds % 60)) "${libs:-?}" "${keys:-not compared}"
    done
    exit $failed
fi

cmake --preset core-o3 >/dev/null
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
    echo "libraries: native"
    cmake --build --preset core-o3
    ctest --preset core-o3 -j 2
    echo "key scripts: the reference, as committed (key_scripts.expected_output)"
    exit 0
fi

triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null) ||
    { echo "unknown architecture $arch" >&2; exit 2; }
toolchain=cmake/toolchains/$triplet.cmake
[ -f "$toolchain" ] || { echo "no toolchain file $toolchain" >&2; exit 2; }

bash tools/install-cross-deps.sh "$arch" core

# Whether this kernel runs 32-bit x86 programs: many virtual machines' kernels have no IA-32
# emulation, and there each such program fails with "Exec format error".
runs_i386_natively() {
    local dir status=0
    dir=$(mktemp -d)
    printf '%s\n' 'void _start(void) {' \
        '    __asm__ volatile("movl $1, %eax\n\txorl %ebx, %ebx\n\tint $0x80");' '}' >"$dir/exit.c"
    "$triplet-gcc" -static -nostdlib -O2 -o "$dir/exit" "$dir/exit.c" && "$dir/exit" 2>/dev/null ||
        status=1
    rm -rf "$dir"
    return $status
}
emulator=()
if [ "$arch" = i386 ]; then
    emulator=(-DCALC87_I386_EMULATOR=qemu-i386)
    if [ "${CALC87_I386_UNDER_QEMU:-0}" = 1 ]; then
        echo "i386: the programs run under qemu-i386, as CALC87_I386_UNDER_QEMU=1 asks"
    elif ! runs_i386_natively; then
        echo "i386: this kernel runs no 32-bit x86 programs, so they run under qemu-i386"
    else
        emulator=(-DCALC87_I386_EMULATOR=)
    fi
fi
# Multiarch packages where they installed, else the folder that the script unpacked.
target_libs=""
if ! dpkg-query -W -f='${Status}' "libmpfr-dev:$arch" 2>/dev/null | grep -q 'install ok installed'
then
    target_libs=$PWD/build/target-libs/$arch
    echo "libraries: unpacked"
else
    echo "libraries: multiarch"
fi

cmake --build --preset core-o3 --target calc87_key_script_runner

build=build/core-$arch
# A build configured for the other kind of libraries starts afresh: the toolchain's flags
# are taken on the first configure only.
if [ -f "$build/CMakeCache.txt" ] &&
    [ "$(sed -n 's/^CALC87_TARGET_LIBS:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$target_libs" ]
then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALC87_BUILD_UI=OFF -DCALC87_TARGET_LIBS="$target_libs" "${emulator[@]}" >/dev/null
cmake --build "$build"
# Both checks run and both count: the key scripts say more when a test fails.
status=0
ctest --test-dir "$build" --output-on-failure -j 2 || status=1
bash tools/compare-key-scripts.sh build/core-o3 "$build" || status=1
exit $status
