#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links (simdjson, RE2, SQLite, GoogleTest) from Debian's
# own sources, at the versions the Linux build uses, into build/abhaengigkeiten-windows/prefix.
# The machine's apt sources stay untouched: source packages are fetched through a private
# apt configuration. A second run with the same versions costs nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."

basis=$PWD/build/abhaengigkeiten-windows
prefix=$basis/prefix
ziel=x86_64-w64-mingw32
cxx=$ziel-g++-posix
cc=$ziel-gcc-posix

version() { dpkg-query -W -f='${source:Version}' "$1"; }
simdjson_v=$(version libsimdjson-dev)
re2_v=$(version libre2-dev)
sqlite_v=$(version libsqlite3-dev)
gtest_v=$(version googletest)
stempel="simdjson=$simdjson_v re2=$re2_v sqlite3=$sqlite_v googletest=$gtest_v $($cxx -dumpfullversion)"
if [ -f "$prefix/stempel" ] && [ "$(cat "$prefix/stempel")" = "$stempel" ]; then
  exit 0
fi

rm -rf "$basis"
mkdir -p "$basis/apt/lists/partial" "$basis/apt/cache/archives/partial" "$basis/quellen" \
  "$prefix/include" "$prefix/lib/pkgconfig"

# A private apt configuration that knows Debian's source index, at the places this machine's
# own apt sources name for its release (its mirror, proxy or snapshot, and the update and
# security suites with them): one deb-src line for each of their main components.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Target-Of: deb' 'Component: main' \
    'Created-By: Packages' | sort -u |
  awk -v c="$codename" '$2 == c || index($2, c "-") == 1 { print "deb-src " $1 " " $2 " main" }' \
    > "$basis/apt/sources.list"
if [ ! -s "$basis/apt/sources.list" ]; then
  echo "abhaengigkeiten: die apt-Quellen dieses Rechners nennen kein Debian $codename (main)." >&2
  exit 1
fi
apt_mit=(-o "Dir::Etc::SourceList=$basis/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$basis/apt/lists" -o "Dir::Cache=$basis/apt/cache"
  -o APT::Sandbox::User=root)
apt-get "${apt_mit[@]}" -qq update
(cd "$basis/quellen" &&
  apt-get "${apt_mit[@]}" -qq source "simdjson=$simdjson_v" "re2=$re2_v" >/dev/null &&
  apt-get "${apt_mit[@]}" -qq source "sqlite3=$sqlite_v" >/dev/null)

pc() {  # name version libs
  cat > "$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1, cross-built for Windows
Version: $2
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib $3
PC
}

# simdjson: the amalgamated source of the release is the whole library.
simdjson_src=$(find "$basis/quellen" -maxdepth 1 -type d -name 'simdjson-*' | head -1)
$cxx -std=c++17 -O2 -DNDEBUG -c "$simdjson_src/singleheader/simdjson.cpp" -o "$basis/simdjson.o"
$ziel-ar rcs "$prefix/lib/libsimdjson.a" "$basis/simdjson.o"
cp "$simdjson_src/singleheader/simdjson.h" "$prefix/include/"
pc simdjson "$simdjson_v" -lsimdjson

# RE2: Debian strips the generated Unicode tables; they are made again from unicode-data,
# as Debian's own build does.
re2_src=$(find "$basis/quellen" -maxdepth 1 -type d -name 're2-*' | head -1)
sed -i 's/^from six.moves import urllib$/import urllib.request/' "$re2_src/re2/unicode.py"
make -C "$re2_src" -s -j2 REBUILD_TABLES=1 CXX="$cxx" AR="$ziel-ar" \
  CXXFLAGS="-O2 -DNDEBUG -std=c++11" obj/libre2.a
cp "$re2_src/obj/libre2.a" "$prefix/lib/"
mkdir -p "$prefix/include/re2"
cp "$re2_src"/re2/{re2.h,set.h,stringpiece.h,filtered_re2.h} "$prefix/include/re2/"
pc re2 "$re2_v" -lre2

# SQLite: the source package is the whole tree with Debian's patches; its own build joins it
# into the one-file form (with the build machine's compiler and tclsh), which is then
# cross-compiled as the library.
sqlite_src=$(find "$basis/quellen" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
mkdir -p "$basis/sqlite"
(cd "$basis/sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
$cc -O2 -DNDEBUG -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
  -c "$basis/sqlite/sqlite3.c" -o "$basis/sqlite3.o"
$ziel-ar rcs "$prefix/lib/libsqlite3.a" "$basis/sqlite3.o"
cp "$basis/sqlite/sqlite3.h" "$prefix/include/"
pc sqlite3 "${sqlite_v%%-*}" -lsqlite3

# GoogleTest and GoogleMock from the sources Debian installs with the googletest package.
cmake -S /usr/src/googletest -B "$basis/gtest" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
  >/dev/null
cmake --build "$basis/gtest" >/dev/null
cmake --install "$basis/gtest" >/dev/null

echo "$stempel" > "$prefix/stempel"
