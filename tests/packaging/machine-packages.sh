# Sourced by the tests that install the package into this machine: they leave its package set
# as they found it.

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/package-lock.sh"

# remember_packages: notes the installed packages; fails if calc87 is one of them, since that
# one is not the test's to remove.
remember_packages() {
    if dpkg-query -W -f='${Status}' calc87 2>/dev/null | grep -q 'ok installed'; then
        echo "a calc87 package is already installed, and it is not ours to remove" >&2
        return 1
    fi
    packages_before=$(dpkg-query -W -f='${Package}\n' | sort)
}

# restore_packages: removes calc87 and whatever was installed for it since remember_packages.
restore_packages() {
    local extra
    if dpkg-query -W -f='${Status}' calc87 2>/dev/null | grep -q 'ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y -qq calc87 >/dev/null
    fi
    extra=$(comm -13 <(echo "$packages_before") <(dpkg-query -W -f='${Package}\n' | sort))
    if [ -n "$extra" ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y -qq $extra >/dev/null
    fi
}
