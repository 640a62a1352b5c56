# Sourced by the package builds: export_tree ROOT FOLDER puts the source tree of the checkout
# ROOT into FOLDER/SOURCE-VERSION and prints that path. It is the committed tree with any
# uncommitted changes to tracked files, as git archives it: no build folders, nothing
# ignored. dpkg-buildpackage writes its packages into FOLDER.
export_tree() {
    local root=$1 folder=$2 source version snapshot
    source=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Source)
    version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
    snapshot=$(git -C "$root" -c user.name=calc87 -c user.email=calc87@localhost stash create)
    mkdir -p "$folder/$source-$version"
    git -C "$root" archive "${snapshot:-HEAD}" | tar -x -C "$folder/$source-$version"
    echo "$folder/$source-$version"
}
