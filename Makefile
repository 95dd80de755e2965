# One-command set-up for a fresh Debian machine: `make play` and `make test`
# install whatever is missing, build and then play or test.

PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-dotgothic16 \
	python3 python3-numpy python3-pil \
	desktop-file-utils appstream man-db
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

.PHONY: deps build play test bench bench-real maps install deb clean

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

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTELMARCH_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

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
	rm -rf build build-test
