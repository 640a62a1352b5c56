# Sourced by every script of the project that installs or removes packages: one at a time on
# the machine, across checkouts. The tests that install calc87 into the machine and remove
# what came with it (tests/packaging/machine-packages.sh) would otherwise remove packages
# another run was installing meanwhile, or the calc87 another run was testing.

# hold_machine_packages: waits until no other holder is left, then holds until
# release_machine_packages (or the shell's end, if no child keeps the lock's descriptor).
hold_machine_packages() {
    exec 9>/tmp/calc87-machine-packages.lock
    flock -w 1800 9 || { echo "the machine's packages stayed busy for 30 minutes" >&2; return 1; }
}

release_machine_packages() {
    { flock -u 9 && exec 9>&-; } 2>/dev/null || true
}
