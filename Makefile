# One-command set-up for a fresh Debian machine: `make play` and `make test`
# install whatever is missing, build and then play or test.

PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-dotgothic16 \
	python3 python3-numpy python3-pil \
	desktop-file-utils appstream man-db
# Only `make test`, `make fuzz` and `make soak` need these: the fuzz targets are built with clang.
TEST_PACKAGES := clang libclang-rt-14-dev
# What `make deb` needs besides the build: dpkg-shlibdeps for the dependencies.
DEB_PACKAGES := dpkg-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
RUNS ?= 3
# `make install PREFIX=/usr DESTDIR=/tmp/stage` installs below DESTDIR.
PREFIX ?= /usr/local
DESTDIR ?=

# Only the whole-process benchmark needs an X server and a way to drive it.
BENCH_REAL_PACKAGES := xvfb xdotool python3

# Fuzzing time per target for `make fuzz`, and the game time of `make soak`.
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 60
# What `make test` fuzzes after ctest: each target over its corpus, then this
# many seconds of fresh input, both targets side by side (one per core).
TEST_FUZZ_SECONDS ?= 60

# The in-game sound check plays the real game under Xvfb and decodes the effects.
SFX_CHECK_PACKAGES := xvfb xdotool vorbis-tools python3 python3-numpy

.PHONY: deps deps-test build play test fuzz fuzz-build soak bench bench-real sfx-check maps install deb clean

deps-test:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(TEST_PACKAGES)"

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target telmarch

play: build
	./build/telmarch

test: deps-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTELMARCH_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# Both fuzz targets over their corpus, then FUZZ_SECONDS of fresh input each;
# findings land in build-fuzz/findings/.
fuzz: deps-test fuzz-build
	tools/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

fuzz-build:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELMARCH_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target telmarch_fuzz_room_text telmarch_fuzz_floor

# The long soak: SOAK_MINUTES of game time with the sanitizers, after a
# shorter optimised run that times every room change and reload.
soak: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target telmarch_soak
	./build/telmarch_soak --minutes 10
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTELMARCH_SANITIZE=ON
	cmake --build build-test -j $(JOBS) --target telmarch_soak
	./build-test/telmarch_soak --minutes $(SOAK_MINUTES)

bench: build
	cmake --build build -j $(JOBS) --target telmarch_bench
	./build/telmarch_bench

bench-real: build
	@missing=$$(for p in $(BENCH_REAL_PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
	cmake --build build -j $(JOBS) --target telmarch telmarch_floor present_probe
	python3 bench/real/run.py build $(RUNS)

# Every sound effect heard in the real game (about 2.5 minutes): tools/sfx/README.md
sfx-check: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(SFX_CHECK_PACKAGES)"
	/usr/bin/python3 tools/sfx/verify_in_game.py --build build

# Pictures of every floor's map with the solver's critical path, docs/maps/.
maps: deps
	/usr/bin/python3 tools/levels/draw_maps.py res/lvl docs/maps

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# A Debian package of the game: build/telmarch_<version>_<arch>.deb
deb: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(DEB_PACKAGES)"
	cd build && cpack -G DEB

clean:
	rm -rf build build-test build-fuzz
