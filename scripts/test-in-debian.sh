#!/usr/bin/env bash
# Runs scripts/test.sh in a fresh minimal chroot of a Debian release, as on a
# new user's machine: debootstrap --variant=minbase from Debian's archive, a
# clean clone of the current commit in it, the kernel file systems the tests
# need mounted, and the tests run there as root.
#   scripts/test-in-debian.sh [OPTION...] SUITE [PHASE...]
# SUITE is a Debian release by its name: bookworm (12), trixie (13).
# PHASEs are those of scripts/test.sh; none means every one but debian13,
# which runs this script. deps runs first in any case: the chroot has nothing.
# Options:
#   --tarball   the source as a tarball has it: git archive of HEAD, no .git,
#               and no git in the chroot; always so when run from an unpacked
#               source tarball, which brings its own files
#   --deb FILE  installs the package FILE with apt in a fresh copy of the
#               chroot, as a user would, and starts the program there
#               (tests/package/start_installed.sh), beside the phases; they
#               run only when named. Its output comes after theirs.
#   --deb-from READY
#               the same, with the package named in the file READY once it
#               is built: the chroot is made and the phases start meanwhile.
#               READY holds one line, the package's path; an empty line says
#               there is none, and the package check fails.
#   --keep      leaves the chroots in place, unmounted, for a look afterwards
# ZOLK_DEBIAN_DIR (default /var/tmp/zolk-debian) holds the chroots, one folder
# a run: outside the project, where no search of the tree walks into a mounted
# /proc;
# ZOLK_DEBIAN_MIRROR (default http://deb.debian.org/debian) is the archive, and
# ZOLK_DEBIAN_SECURITY (default http://deb.debian.org/debian-security) that of
# the security updates.
# ZOLK_DEBIAN_EXTRA_PACKAGES, a list of Debian packages apart by spaces, are
# installed in each chroot before anything else, with what they recommend, as
# a user's apt would: a desktop user's machine, e.g. its fonts, portals and
# desktops ("fonts-noto-core xdg-desktop-portal-gnome xdg-desktop-portal-kde
# mutter kwin-wayland"), against which the tests must hold too.
# ZOLK_FUZZ_RUNS is passed on, and so is NODE_EXTRA_CA_CERTS, its file
# copied into the chroot, for npm there. The status is that of the tests.
#
# The chroots are removed on the way out, on failure and on Ctrl+C too, and
# never while anything is mounted in them: a bind mount of /dev under rm -rf
# would take the host's /dev with it. So everything mounted under a chroot is
# unmounted first (lazily when busy), /proc/mounts is read again, and the
# removal stays on the chroot's own file system (rm --one-file-system).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
# shellcheck source=../tests/support/wait_for.sh
. tests/support/wait_for.sh

usage() {
    sed -n '2,/^$/s/^# \{0,1\}//p' "$0" | sed '/^$/q' >&2
    exit 2
}

source_kind=clone
deb=
deb_ready=
keep=false
while [[ $# -gt 0 ]]; do
    case $1 in
    --tarball) source_kind=tarball ;;
    --deb)
        [[ $# -ge 2 && -z $deb_ready ]] || usage
        deb=$(realpath -e "$2") || { echo "test-in-debian: no package $2" >&2; exit 2; }
        shift
        ;;
    --deb-from)
        [[ $# -ge 2 && -z $deb ]] || usage
        deb_ready=$(realpath -m "$2")
        shift
        ;;
    --keep) keep=true ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
    esac
    shift
done
[[ $# -ge 1 ]] || usage
suite=$1
shift
phases=("$@")
known=$(scripts/test.sh --list)
for phase in "${phases[@]}"; do
    [[ $phase != debian13 ]] || { echo "test-in-debian: no debian13 phase inside the chroot" >&2; exit 2; }
    grep -qxF -- "$phase" <<<"$known" || { echo "test-in-debian: unknown phase $phase" >&2; exit 2; }
done
package_check=false
[[ -z $deb && -z $deb_ready ]] || package_check=true
if [[ ${#phases[@]} -eq 0 ]] && ! $package_check; then
    mapfile -t phases < <(grep -vxF debian13 <<<"$known")
fi
# The chroot starts empty: deps first, whatever was asked.
if [[ ${#phases[@]} -gt 0 && ${phases[0]} != deps ]]; then
    phases=(deps "${phases[@]}")
fi

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "test-in-debian: debootstrap, mount and chroot need root" >&2; exit 1; }
    options=()
    [[ $source_kind == tarball ]] && options+=(--tarball)
    [[ -n $deb ]] && options+=(--deb "$deb")
    [[ -n $deb_ready ]] && options+=(--deb-from "$deb_ready")
    $keep && options+=(--keep)
    exec sudo --preserve-env=ZOLK_DEBIAN_DIR,ZOLK_DEBIAN_MIRROR,ZOLK_DEBIAN_SECURITY,ZOLK_DEBIAN_EXTRA_PACKAGES,ZOLK_FUZZ_RUNS,CI,NODE_EXTRA_CA_CERTS \
        "$0" "${options[@]}" "$suite" "${phases[@]}"
fi
for tool in debootstrap chroot mount umount; do
    command -v "$tool" >/dev/null || {
        echo "test-in-debian: no $tool (scripts/install-deps.sh test installs debootstrap)" >&2
        exit 1
    }
done
# From an unpacked source tarball the chroot gets the tarball's files, as
# --tarball has them from a clone.
from_clone=false
if [[ -e .git ]]; then # a folder, or a file in a linked worktree
    command -v git >/dev/null || { echo "test-in-debian: a git clone, but no git to read it" >&2; exit 1; }
    from_clone=true
    [[ -z $(git status --porcelain --untracked-files=no) ]] ||
        echo "test-in-debian: uncommitted changes are not tested, only the commit $(git rev-parse --short HEAD)" >&2
else
    source_kind=tarball
fi

mkdir -p "${ZOLK_DEBIAN_DIR:=/var/tmp/zolk-debian}"
run_dir=$(mktemp -d "$(realpath "$ZOLK_DEBIAN_DIR")/$suite.XXXXXX")
# /proc/mounts escapes unusual characters in mount points: none here, so that
# each mount point read there is the path itself.
[[ $run_dir =~ ^[A-Za-z0-9/._-]+$ ]] || { echo "test-in-debian: $run_dir: a path of plain characters, please" >&2; exit 1; }
mirror=${ZOLK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${ZOLK_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
roots=() # every chroot made, for the clean-up

# --- mounts and removal ----------------------------------------------------------

mounts_under() { # mounts_under DIR: the mount points at or under DIR, the deepest first
    awk -v dir="$1" '$2 == dir || index($2, dir "/") == 1 { print $2 }' /proc/mounts | sort -r
}

unmount_all() { # unmount_all DIR: unmounts everything under DIR, fails if anything stays
    local dir=$1 point _
    for _ in 1 2 3; do
        local points=()
        mapfile -t points < <(mounts_under "$dir")
        [[ ${#points[@]} -eq 0 ]] && return 0
        for point in "${points[@]}"; do
            umount "$point" 2>/dev/null || umount --lazy "$point" 2>/dev/null || true
        done
    done
    [[ -z $(mounts_under "$dir") ]] && return 0
    echo "test-in-debian: still mounted under $dir:" >&2
    mounts_under "$dir" >&2
    return 1
}

# Ends what the tests left running in the chroot (a wineserver, a D-Bus
# daemon): each process whose root is the chroot, by its id.
end_processes_in() { # end_processes_in ROOT
    local root=$1 signal proc pids
    for signal in TERM KILL; do
        pids=()
        for proc in /proc/[0-9]*; do
            [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && pids+=("${proc#/proc/}")
        done
        [[ ${#pids[@]} -eq 0 ]] && return 0
        kill "-$signal" "${pids[@]}" 2>/dev/null || true
        local deadline=$((SECONDS + 10))
        while ((SECONDS < deadline)) && kill -0 "${pids[@]}" 2>/dev/null; do sleep 0.2; done
    done
}

remove_root() { # remove_root ROOT: never while anything is mounted in it
    local root=$1
    [[ -d $root ]] || return 0
    end_processes_in "$root"
    if ! unmount_all "$root"; then
        echo "test-in-debian: $root left in place: unmount what is listed above, then remove it" >&2
        return 1
    fi
    $keep && { echo "test-in-debian: kept $root (nothing mounted in it)"; return 0; }
    # Read again just before the removal: nothing may be mounted there now.
    [[ -z $(mounts_under "$root") ]] || { echo "test-in-debian: $root has mounts again; left in place" >&2; return 1; }
    rm -rf --one-file-system "$root"
}

# shellcheck disable=SC2317 # a false positive: the EXIT trap calls it
cleanup() {
    local status=$? root clean=true
    trap '' INT TERM # the clean-up itself is not interrupted halfway
    # A package check cut short stops before its chroot is taken away.
    if [[ -n ${package_pid:-} ]]; then
        kill "$package_pid" 2>/dev/null || true
        wait "$package_pid" 2>/dev/null || true
    fi
    for root in "${roots[@]}"; do remove_root "$root" || clean=false; done
    if $clean && ! $keep; then
        rm -rf --one-file-system "$run_dir"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount_all() { # mount_all ROOT: what the tests need of the kernel, nothing of the host's files
    local root=$1
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    # /tmp stays the chroot's own folder: X displays, Wine and D-Bus keep
    # their sockets there, apart from the host's.
}

# The certificate authorities the host's node trusts beyond its own
# (NODE_EXTRA_CA_CERTS: a network behind a TLS-inspecting proxy, say), copied
# into a chroot, so that npm there reaches the registry as it does here.
# Nothing when the host names none.
chroot_ca=
take_host_ca() { # take_host_ca ROOT
    [[ -n ${NODE_EXTRA_CA_CERTS:-} && -r $NODE_EXTRA_CA_CERTS ]] || return 0
    cp "$NODE_EXTRA_CA_CERTS" "$1/etc/zolk-host-extra-ca.pem"
    chroot_ca=/etc/zolk-host-extra-ca.pem
}

in_root() { # in_root ROOT COMMAND...: as root in ROOT, with a plain environment
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${CI:+CI="$CI"} ${ZOLK_FUZZ_RUNS:+ZOLK_FUZZ_RUNS="$ZOLK_FUZZ_RUNS"} \
        ${chroot_ca:+NODE_EXTRA_CA_CERTS="$chroot_ca"} "$@"
}

duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# The extra packages' names, each checked before debootstrap spends minutes.
read -r -a extra_packages <<<"${ZOLK_DEBIAN_EXTRA_PACKAGES:-}"
for package in "${extra_packages[@]}"; do
    [[ $package =~ ^[a-z0-9][a-z0-9.+-]+$ ]] || { echo "test-in-debian: $package: not a Debian package name" >&2; exit 2; }
done

install_extra_packages() { # install_extra_packages ROOT: ZOLK_DEBIAN_EXTRA_PACKAGES, once mounted
    local root=$1
    [[ ${#extra_packages[@]} -gt 0 ]] || return 0
    echo "== installing ${extra_packages[*]}, with what they recommend"
    in_root "$root" apt-get update -qq --error-on=any
    # Daemons do not start in a chroot during installation (policy-rc.d).
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    in_root "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${extra_packages[@]}" >/dev/null
    rm "$root/usr/sbin/policy-rc.d"
}

# --- the chroot ------------------------------------------------------------------

base=$run_dir/root
roots+=("$base")
echo "== debootstrap $suite (minbase) from $mirror into $base"
start=$SECONDS
if ! debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$run_dir/debootstrap.log" 2>&1; then
    tail -n 30 "$run_dir/debootstrap.log" >&2
    echo "test-in-debian: debootstrap failed; its log: $run_dir/debootstrap.log" >&2
    keep=true # the log stays, and the chroot with it
    exit 1
fi
# As an installed system has them: the release, its updates and its security updates.
cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
echo "debootstrap: $(duration $((SECONDS - start)))"

# The package's path, once the file READY names it (--deb-from).
ready_package() {
    local named
    wait_for 3600 "$deb_ready, the package's name, once it is built" test -e "$deb_ready" || return 1
    read -r named <"$deb_ready" || true
    [[ -n $named ]] || { echo "test-in-debian: no package was built ($deb_ready names none)" >&2; return 1; }
    realpath -e "$named"
}

# check_package ROOT: the package installed in ROOT, a fresh copy of the
# chroot, and the program started there; the copy is removed afterwards.
check_package() {
    local root=$1 start=$SECONDS status=0
    [[ -n $deb ]] || deb=$(ready_package) || return 1
    echo "== installing $(basename "$deb") in a fresh $suite and starting it"
    mount_all "$root"
    install_extra_packages "$root"
    mkdir -p "$root/root/check/tests/package" "$root/root/check/tests/support"
    cp "$deb" "$root/root/check/"
    cp tests/package/start_installed.sh "$root/root/check/tests/package/"
    cp tests/support/wait_for.sh tests/support/x_session.sh "$root/root/check/tests/support/"
    # shellcheck disable=SC2016 # a false positive: the inner bash expands $1
    if in_root "$root" bash -c 'cd /root/check && tests/package/start_installed.sh "./$1"' \
        start_installed "$(basename "$deb")"; then
        echo "== package on $suite: passed in $(duration $((SECONDS - start)))"
    else
        echo "== package on $suite: FAILED in $(duration $((SECONDS - start)))"
        status=1
    fi
    remove_root "$root" || status=1
    return $status
}

status=0
package_pid=
if $package_check; then
    # A copy of the fresh chroot, made before anything is mounted or installed
    # in it; the check runs there beside the phases, its output kept aside.
    package_root=$run_dir/package
    roots+=("$package_root")
    cp -a --one-file-system "$base" "$package_root"
    check_package "$package_root" >"$run_dir/package.log" 2>&1 &
    package_pid=$!
fi

if [[ ${#phases[@]} -gt 0 ]]; then
    source_dir=$base/root/zolk
    if [[ $source_kind == clone ]]; then
        echo "== a clone of $(git rev-parse --short HEAD) in the chroot, and git to read it"
        git clone --quiet --no-hardlinks "$project" "$source_dir"
    elif $from_clone; then
        echo "== the tarball of $(git rev-parse --short HEAD) in the chroot, without git"
        mkdir -p "$source_dir"
        git archive --format=tar HEAD | tar -x -C "$source_dir"
    else
        echo "== the files of this unpacked tarball in the chroot, without git"
        mkdir -p "$source_dir"
        scripts/tarball-files.sh | tar --create --file=- --no-recursion --verbatim-files-from --files-from=- |
            tar -x -C "$source_dir"
    fi
    mount_all "$base"
    take_host_ca "$base"
    install_extra_packages "$base"
    if [[ $source_kind == clone ]]; then
        in_root "$base" apt-get update -qq --error-on=any
        in_root "$base" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git >/dev/null
    fi
    echo "== scripts/test.sh ${phases[*]} in $suite"
    in_root "$base" bash -c 'cd /root/zolk && scripts/test.sh "$@"' test.sh "${phases[@]}" || status=1
fi
if [[ -n $package_pid ]]; then
    wait "$package_pid" || status=1
    package_pid=
    cat "$run_dir/package.log"
fi
exit "$status"
