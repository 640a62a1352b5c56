# Sourced by the tests that install the package into this machine: they leave its package set
# as they found it.

# hold_machine_packages: waits until no other of these tests, from any checkout, is changing
# the machine's packages, and keeps them from doing so until release_machine_packages or the
# shell's end: one run's restore_packages would otherwise remove the package another run has
# just installed and is testing.
hold_machine_packages() {
    exec 9>/tmp/calc87-machine-packages.lock
    flock -w 1800 9 || { echo "another test held the machine's packages for 30 minutes" >&2; return 1; }
}

release_machine_packages() {
    { flock -u 9 && exec 9>&-; } 2>/dev/null || true
}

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
