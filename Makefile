# The two commands for a newcomer: `make run` and `make test`. Both install what is missing
# first, so they work on a fresh Debian 12 machine; `make run` only what the program needs.
.PHONY: run test setup setup-test build install uninstall deb windows fuzz bench

FUZZ_SECONDS ?= 60
# Who answers for the Debian package: make deb BETREUER="Name <address>" (the default is in
# packaging/linux.cmake). Kept in the build's cache once given.
BETREUER ?=

setup:
	tools/einrichten.sh run

setup-test:
	tools/einrichten.sh test

# The program alone, without tests and benchmarks, so it needs none of the test tools
# (build/programm).
build: setup
	cmake --preset programm $(if $(BETREUER),'-DQUENDREL_BETREUER=$(BETREUER)')
	cmake --build --preset programm

# The Windows programs, cross-built with mingw-w64 (build/windows).
windows: setup-test
	tools/windows/abhaengigkeiten.sh
	cmake --preset windows
	cmake --build --preset windows

run: build
	build/programm/app/quendrel

# For the signed-in user alone, no root: ~/.local/bin, the desktop entry, the icons and the
# manual pages. The list of what went where is kept apart: building the package installs
# into a folder of its own and rewrites the build's list.
install: build
	cmake --install build/programm --prefix $(HOME)/.local
	cp build/programm/install_manifest.txt build/programm/installiert.txt

# Removes what `make install` put in place, and the autostart entry that copy made.
uninstall:
	cmake -DMANIFEST=build/programm/installiert.txt -DPREFIX=$(HOME)/.local \
	  -P packaging/deinstallieren.cmake

# A Debian package in dist/, installed with `apt install ./dist/quendrel_<version>_amd64.deb`.
deb: build
	tools/einrichten.sh deb
	cd build/programm && cpack

test: setup-test
	cmake --preset release
	cmake --build --preset release
	ctest --preset release
	$(MAKE) --no-print-directory deb
	tests/paket/deb_pruefen.sh
	$(MAKE) --no-print-directory windows
	tools/windows/tests.sh
	cmake --preset debug-asan
	cmake --build --preset debug-asan
	ctest --preset debug-asan
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan
	$(MAKE) --no-print-directory fuzz

fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz
	tests/fuzz/lauf.sh build/fuzz $(FUZZ_SECONDS)

bench: setup-test
	cmake --preset release
	cmake --build --preset release
	bench/run.sh build/release
