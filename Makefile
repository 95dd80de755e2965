# One-command set-up for a fresh Debian machine: `make play` and `make test`
# install whatever is missing, build and then play or test.

# The game's own build needs only GAME_PACKAGES; tests and benchmarks add theirs.
GAME_PACKAGES := cmake g++ make pkg-config zlib1g-dev \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dotgothic16
TEST_PACKAGES := libgtest-dev python3 python3-numpy python3-pil pyflakes3 clang-format-14 python3-debian xvfb \
	openbox xdotool vorbis-tools \
	libxtst6 dbus-daemon dbus-bin \
	desktop-file-utils appstream man-db
BENCH_PACKAGES := libbenchmark-dev
# Only `make fuzz` needs these: the fuzz targets are built with clang.
FUZZ_PACKAGES := clang libclang-rt-14-dev
# What `make deb` needs: the package tools and debian/control's build-dependencies.
DEB_PACKAGES := dpkg-dev debhelper lintian devscripts python3-debian
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The Python tools and checks are one package rooted here: `tests.xgame`,
# `tools.sfx`, `ports.cut_font` and the rest import each other by those names.
export PYTHONPATH := $(CURDIR)
JOBS := $(shell nproc 2>/dev/null || echo 2)
RUNS ?= 3
# `make install PREFIX=/usr DESTDIR=/tmp/stage` installs below DESTDIR.
PREFIX ?= /usr/local
DESTDIR ?=

# Only the whole-process benchmark needs an X server and a way to drive it.
BENCH_REAL_PACKAGES := xvfb xdotool python3

# `make test WERROR=1` (as CI runs it) turns every compiler warning into an error.
WERROR ?= 0
WERROR_FLAG := $(if $(filter 1 ON on yes,$(WERROR)),ON,OFF)

# Fuzzing time per target for `make fuzz`, and the game time of `make soak`.
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 60
# What `make test` fuzzes after ctest: each target over its corpus, then this
# many seconds of fresh input, the targets side by side.
TEST_FUZZ_SECONDS ?= 60

# Walking the dungeon in the real game's window needs an X server, keys and screenshots.
PLAYTHROUGH_REAL_PACKAGES := xvfb xdotool imagemagick python3 python3-pil
# Seeds per floor and difficulty of `make playthrough-survey`.
SURVEY_SEEDS ?= 20
# More options of the survey, e.g. SURVEY_ARGS="--open-field --floors 01".
SURVEY_ARGS ?=

# The in-game sound check plays the real game under Xvfb and decodes the effects.
SFX_CHECK_PACKAGES := xvfb xdotool vorbis-tools python3 python3-numpy

# The browser build: Debian's Emscripten, the libraries it links built from
# Debian's sources (ports), and what cuts the font, renders and encodes
# the music and packs the data.
WEB_PACKAGES := cmake make emscripten binaryen node-acorn dpkg-dev python3 python3-fonttools fonts-dotgothic16 zip \
	python3-numpy vorbis-tools
# Its test runs the page in Debian's chromium against the desktop game's picture.
WEB_TEST_PACKAGES := chromium python3-websocket python3-numpy python3-pil
WEB_BUILD := build-web
# The libraries for the web, built once; later runs find them there.
WEB_PORTS ?= $(WEB_BUILD)/deps
# emcc's optimiser needs acorn, which Debian keeps where node does not look;
# Debian's Emscripten runs on Debian's Python, whatever else is first on PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
VERSION := $(shell sed -n 's/^project.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The Windows release: cross-built with Debian's MinGW-w64 against libraries
# built from Debian's source packages (ports/), and its test under Wine.
WINDOWS_PACKAGES := cmake make python3 python3-fonttools dpkg-dev fonts-dotgothic16 debian-archive-keyring \
	g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
WINDOWS_TEST_PACKAGES := wine wine64 xvfb openbox xdotool imagemagick
# Where the Windows libraries are built and kept; a second `make windows` reuses them.
WINDOWS_DEPS ?= build-windows/deps
WINDOWS_VERSION := $(shell grep -o 'Telmarch2 VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WINDOWS_ZIP := build-windows/telmarch-$(WINDOWS_VERSION)-windows-x64.zip

.PHONY: level-verdicts window-check deps test-deps bench-deps bench-real-deps deb-deps fuzz-deps sfx-check-deps playthrough-real-deps build play test fuzz fuzz-build soak bench bench-real sfx-check sound-table maps playthrough replays playthrough-survey playthrough-real install deb deb-check clean \
	web-deps web-test-deps web web-zip web-test web-playthrough bench-web windows-deps windows-test-deps windows windows-test

# Installs whatever of $(1) is missing.
define install_missing
	@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ -n "$(SUDO)" ] && ! command -v $(SUDO) >/dev/null; then \
			echo "Missing: $$missing. Installing them needs root: run this as root, or install sudo (README)."; \
			exit 1; \
		fi; \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		$(SUDO) apt-get install --print-uris -qq $$missing | \
			awk '{ bytes += $$3; n++ } END { printf "Downloading %d Debian packages, %.0f MB\n", n, bytes / 1e6 }' && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(GAME_PACKAGES))

test-deps: deps
	$(call install_missing,$(TEST_PACKAGES))

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

bench-real-deps: deps
	$(call install_missing,$(BENCH_REAL_PACKAGES))

deb-deps: test-deps
	$(call install_missing,$(DEB_PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

sfx-check-deps: deps
	$(call install_missing,$(SFX_CHECK_PACKAGES))

playthrough-real-deps: deps
	$(call install_missing,$(PLAYTHROUGH_REAL_PACKAGES))

tools-deps: test-deps bench-deps

# Each build folder is configured one way only. build/ is the game as players
# and packagers build it (Release, without tests or benchmarks, so `make
# build` needs only the game's libraries) and the level tool. build-tools/ is
# the same Release with the test harness and the benchmarks, for the
# programs made of them: the soak, the play-through, the benchmarks, the
# screenshots. The port checks draw their native pictures and figures with
# the test build when there is one (CI's, after `make test`), else with
# build-tools/.
# build-test/ is the tests' Debug build with the sanitizers.
CONFIGURE_TEST = cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTELMARCH_SANITIZE=ON -DTELMARCH_TESTS=ON \
	-DTELMARCH_WERROR=$(WERROR_FLAG)
CONFIGURE_BUILD = cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTELMARCH_TESTS=OFF -DTELMARCH_BENCH=OFF
TOOLS_BUILD := build-tools
CONFIGURE_TOOLS = cmake -S . -B $(TOOLS_BUILD) -DCMAKE_BUILD_TYPE=Release -DTELMARCH_TESTS=ON -DTELMARCH_BENCH=ON
NATIVE_TOOLS := $(if $(wildcard build-test/CMakeCache.txt),build-test,$(TOOLS_BUILD))
# A native folder not yet configured is made as build-tools/ is.
native_setup = $(if $(wildcard $(1)/CMakeCache.txt),,cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Release -DTELMARCH_TESTS=ON -DTELMARCH_BENCH=ON)

build: deps
	$(CONFIGURE_BUILD)
	cmake --build build -j $(JOBS) --target telmarch

play: build
	./build/telmarch

test: test-deps
	$(CONFIGURE_TEST)
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The fuzz targets over their corpus, then FUZZ_SECONDS of fresh input each;
# findings land in build-fuzz/findings/.
fuzz: fuzz-deps fuzz-build
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

fuzz-build:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELMARCH_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target telmarch_fuzz_room_text telmarch_fuzz_floor \
		telmarch_fuzz_floor_pack

# The long soak: SOAK_MINUTES of game time with the sanitizers, after a
# shorter optimised run that times every room change and reload.
soak: tools-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch_soak
	./$(TOOLS_BUILD)/telmarch_soak --minutes 10
	$(CONFIGURE_TEST)
	cmake --build build-test -j $(JOBS) --target telmarch_soak
	./build-test/telmarch_soak --minutes $(SOAK_MINUTES)

bench: tools-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch_bench
	./$(TOOLS_BUILD)/telmarch_bench

bench-real: tools-deps bench-real-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch telmarch_floor present_probe
	python3 bench/real/run.py $(TOOLS_BUILD) $(RUNS)

# Every sound effect heard in the real game (about 2.5 minutes): tools/sfx/README.md
sfx-check: build sfx-check-deps
	/usr/bin/python3 tests/sound/verify_in_game.py --build build

# The effects' figures (length, size, peak, loudness) measured into the table
# of res/README.md; ctest's docs.sound_table fails while the table is behind.
sound-table: test-deps
	/usr/bin/python3 tools/sfx/sound_table.py --write res/README.md

# Pictures of every floor's map with the solver's critical path, docs/maps/.
maps: test-deps
	$(CONFIGURE_BUILD)
	cmake --build build -j $(JOBS) --target telmarch_levels
	/usr/bin/python3 tools/levels/draw_maps.py --levels-tool build/telmarch-levels res/lvl docs/maps

# What telmarch-levels says of every shipped and fixture floor, recorded
# again in tests/data/levels/ (ctest levels.cpp.* compares with them) after a
# deliberate change of the rules; read the difference before committing it.
level-verdicts: deps
	$(CONFIGURE_BUILD)
	cmake --build build -j $(JOBS) --target telmarch_levels
	tools/levels/record_verdicts.sh build/telmarch-levels

# The dungeon played headless in the game along the level solver's routes,
# from the menu to the exit stair, fighting (tools/playthrough/README.md).
playthrough: tools-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch_playthrough telmarch_levels
	$(TOOLS_BUILD)/telmarch-levels solve $(TOOLS_BUILD)/res/lvl > $(TOOLS_BUILD)/playthrough_routes.txt
	cd $(TOOLS_BUILD) && ./telmarch_playthrough playthrough_routes.txt --tries 3

# The golden runs of tests/data/replays recorded again, after a deliberate
# change of the rules or the floors: the play-through's whole dungeon
# (headless), then the short runs in the real game's window under Xvfb.
replays: tools-deps playthrough-real-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch_playthrough telmarch telmarch_levels
	$(TOOLS_BUILD)/telmarch-levels solve $(TOOLS_BUILD)/res/lvl > $(TOOLS_BUILD)/playthrough_routes.txt
	cd $(TOOLS_BUILD) && ./telmarch_playthrough playthrough_routes.txt --tries 3 --record ../tests/data/replays/dungeon.rep
	/usr/bin/python3 tools/replays/record_real.py $(TOOLS_BUILD)/telmarch $(TOOLS_BUILD)/playthrough_routes.txt tests/data/replays

# Each floor alone, SURVEY_SEEDS seeds on each difficulty: how often the
# play-through's player gets through, its fewest lives, where it dies.
playthrough-survey: playthrough
	/usr/bin/python3 tools/playthrough/survey.py $(TOOLS_BUILD)/telmarch_playthrough $(TOOLS_BUILD)/playthrough_routes.txt \
		--seeds=$(SURVEY_SEEDS) $(SURVEY_ARGS)

# The routes walked in the real game's window under Xvfb (no enemies), from
# the menu to the exit stair; screenshots in build/playthrough_real/.
playthrough-real: build playthrough-real-deps
	cmake --build build -j $(JOBS) --target telmarch_levels
	build/telmarch-levels solve build/res/lvl > build/playthrough_routes.txt
	/usr/bin/python3 tools/playthrough/real_game.py build/telmarch build/playthrough_routes.txt \
		build/playthrough_real --tour

# Drags of the real window's edge under openbox and fast bursts of resizes
# with and without a window manager, each ending at the window's 16:9 fit.
# WINDOW_GAME=build-test/telmarch checks the test build's game instead (CI's,
# after `make test`), without building the Release game first.
WINDOW_DRAGS ?= 40
WINDOW_BURSTS ?= 240
WINDOW_GAME ?= build/telmarch
window-check: test-deps
	$(if $(filter build/telmarch,$(WINDOW_GAME)),$(MAKE) --no-print-directory build)
	/usr/bin/python3 tests/window/resize_check.py $(WINDOW_GAME) --drags $(WINDOW_DRAGS) --bursts $(WINDOW_BURSTS)

# Installs what `make build` built and builds nothing itself, so that
# `sudo make install` never leaves files of root's in a user's build tree.
install:
	@if [ ! -x build/telmarch ]; then \
		echo "Nothing built to install: run 'make build' first (as yourself), then 'sudo make install'."; \
		exit 1; \
	fi
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The Debian package, source and binary, built by dpkg-buildpackage from
# debian/ (which runs the tests but the soak; DEB_BUILD_OPTIONS=nocheck skips
# them): build-deb/telmarch_<version>_<arch>.deb and the source package.
# `make deb-check` then runs lintian and hardening-check on them.
DEB_VERSION = $(shell dpkg-parsechangelog -SVersion 2>/dev/null)
deb: deb-deps
	dpkg-buildpackage -us -uc
	mkdir -p build-deb
	mv ../telmarch_$(DEB_VERSION).* ../telmarch_$(DEB_VERSION)_* ../telmarch-dbgsym_$(DEB_VERSION)_* build-deb/ 2>/dev/null || true
	ls build-deb/telmarch_$(DEB_VERSION)_*.deb

deb-check: deb
	lintian --pedantic --fail-on error,warning build-deb/telmarch_$(DEB_VERSION)_*.changes
	tests/deb/hardening.sh build-deb/telmarch_$(DEB_VERSION)_*.deb
	tests/deb/named_paths.sh build-deb/telmarch_$(DEB_VERSION)_*.deb
	@! tar -tf build-deb/telmarch_$(DEB_VERSION).tar.* | grep -E '/(build|build-[^/]*|obj-[^/]*|__pycache__)/|\.(deb|pyc)$$' || \
		{ echo "The source package holds build output"; exit 1; }
	@du -h build-deb/telmarch_$(DEB_VERSION).tar.*

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

web-test-deps: test-deps web-deps
	$(call install_missing,$(WEB_TEST_PACKAGES))

# The game as a web page in build-web/site/ (docs/building.md: "The browser").
# Compiled and linked for size: a page downloads the whole program first.
web: web-deps
	$(WEB_ENV) ports/build_deps.sh web $(WEB_PORTS)
	$(WEB_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/ports/web/toolchain.cmake \
		-DCMAKE_PREFIX_PATH=$(abspath $(WEB_PORTS)) -DTELMARCH_WERROR=$(WERROR_FLAG)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target site
	@cd $(WEB_BUILD)/site && du -b index.html page.js page.css telmarch.js telmarch.wasm telmarch.data && \
		du -sb . | sed 's/\t\.$$/\tthe whole site/'

# The site packed for a game-hosting page, index.html at the root.
web-zip: web
	rm -f $(WEB_BUILD)/telmarch-$(VERSION)-web.zip
	cd $(WEB_BUILD)/site && zip -q -r -9 ../telmarch-$(VERSION)-web.zip .
	@du -b $(WEB_BUILD)/telmarch-$(VERSION)-web.zip

# The page in headless chromium: start screen, title screen against the
# desktop game's picture, keys, sound, resizing, broken downloads, a player's
# way to floor 01, a floor shared as a link (made by the native
# telmarch-levels), every frame of a minute's play against a full redraw; the
# dungeon editor's page (edit.html: tests/web/edit_test.py). The
# desktop picture comes from NATIVE_TOOLS.
WEB_NATIVE ?= $(NATIVE_TOOLS)
WEB_NATIVE_SETUP = $(call native_setup,$(WEB_NATIVE))
web-test: web web-test-deps bench-deps
	$(WEB_NATIVE_SETUP)
	cmake --build $(WEB_NATIVE) -j $(JOBS) --target telmarch_screenshots telmarch_levels
	rm -rf $(WEB_BUILD)/native && cd $(WEB_NATIVE) && ./telmarch_screenshots $(CURDIR)/$(WEB_BUILD)/native 800 450 >/dev/null
	$(WEB_NATIVE)/telmarch-levels solve res/lvl > $(WEB_BUILD)/routes.txt
	/usr/bin/python3 tests/web/web_test.py $(WEB_BUILD)/site $(WEB_BUILD)/native/main_menu.png $(WEB_BUILD)/test \
		--routes $(WEB_BUILD)/routes.txt --levels-tool $(WEB_NATIVE)/telmarch-levels
	/usr/bin/python3 tests/web/edit_test.py $(WEB_BUILD)/site $(WEB_BUILD)/test/editor

# The headless play-through (ctest levels.play) built with em++ and run in
# node, beside the native build's run of the same routes: both reach the exit
# stair with the same figures on every floor (tests/web/README.md). The draws
# from a seed match the desktop's table too.
WEB_PLAYTHROUGH := $(WEB_BUILD)/playthrough
web-playthrough: web-deps tools-deps
	$(WEB_ENV) ports/build_deps.sh web $(WEB_PORTS)
	$(WEB_ENV) cmake -S . -B $(WEB_PLAYTHROUGH) -DCMAKE_BUILD_TYPE=Release -DTELMARCH_TESTS=ON \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/ports/web/toolchain.cmake \
		-DCMAKE_PREFIX_PATH=$(abspath $(WEB_PORTS)) -DTELMARCH_WERROR=$(WERROR_FLAG)
	$(WEB_ENV) cmake --build $(WEB_PLAYTHROUGH) -j $(JOBS) --target telmarch_playthrough telmarch_draw_table \
		telmarch_replay_check
	node $(WEB_PLAYTHROUGH)/telmarch_draw_table.js | diff -u tests/data/draw_table.txt -
	node $(WEB_PLAYTHROUGH)/telmarch_replay_check.js tests/data/replays/*.rep
	$(WEB_NATIVE_SETUP)
	cmake --build $(WEB_NATIVE) -j $(JOBS) --target telmarch_playthrough telmarch_levels
	$(WEB_NATIVE)/telmarch-levels solve $(WEB_PLAYTHROUGH)/res/lvl > $(WEB_PLAYTHROUGH)/playthrough_routes.txt
	/usr/bin/python3 tests/web/web_playthrough.py $(WEB_PLAYTHROUGH)/telmarch_playthrough.js \
		$(WEB_NATIVE)/telmarch_playthrough $(WEB_PLAYTHROUGH)/playthrough_routes.txt

# Frames per second and main-thread CPU per frame of the page in headless
# chromium against the desktop game's bench-real figures, in one run.
bench-web: web web-test-deps tools-deps bench-real-deps
	$(CONFIGURE_TOOLS)
	cmake --build $(TOOLS_BUILD) -j $(JOBS) --target telmarch telmarch_floor present_probe
	/usr/bin/python3 bench/web/bench_web.py $(WEB_BUILD)/site $(TOOLS_BUILD)

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

windows-test-deps: windows-deps test-deps
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))

# build-windows/telmarch-<version>-windows-x64.zip: the program (one static
# .exe), res/ with the font and its licence, the licences, README.txt.
windows: windows-deps
	ports/build_deps.sh windows $(WINDOWS_DEPS)
	cmake -S . -B build-windows/game -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/ports/windows/toolchain.cmake \
		-DCMAKE_PREFIX_PATH=$(abspath $(WINDOWS_DEPS)) -DTELMARCH_WERROR=$(WERROR_FLAG)
	cmake --build build-windows/game -j $(JOBS) --target telmarch
	rm -f $(WINDOWS_ZIP)
	cpack --config build-windows/game/CPackConfig.cmake -B build-windows/package
	mv build-windows/package/$(notdir $(WINDOWS_ZIP)) $(WINDOWS_ZIP)
	@ls -l $(WINDOWS_ZIP)

# The release under Wine in a real X window on WINDOWS_TEST_DISPLAY, played
# to floor 01 (tests/windows/README.md); its pictures are compared with the
# native game's own, drawn by a native build in WINDOWS_NATIVE.
WINDOWS_NATIVE ?= $(NATIVE_TOOLS)
WINDOWS_TEST_DISPLAY ?= :91
windows-test: windows windows-test-deps bench-deps
	$(call native_setup,$(WINDOWS_NATIVE))
	cmake --build $(WINDOWS_NATIVE) -j $(JOBS) --target telmarch_screenshots telmarch_levels
	rm -rf build-windows/reference
	cd $(WINDOWS_NATIVE) && ./telmarch_screenshots $(CURDIR)/build-windows/reference >/dev/null && \
		./telmarch_screenshots $(CURDIR)/build-windows/reference/1600x900 1600 900 >/dev/null
	/usr/bin/python3 tests/windows/test_release.py $(WINDOWS_ZIP) build-windows/reference build-windows/test \
		--display $(WINDOWS_TEST_DISPLAY) --levels-tool $(WINDOWS_NATIVE)/telmarch-levels

# The Windows build's play-through (the dungeon from the menu to the exit
# stair along the solver's routes), its unit tests and its draws, cross-built
# and run under Wine without a display; the play-through's figures must be
# those of the native one in WINDOWS_NATIVE (tests/windows/README.md).
WINDOWS_TOOLS := build-windows/tests
.PHONY: windows-playthrough
windows-playthrough: windows-test-deps bench-deps
	ports/build_deps.sh windows $(WINDOWS_DEPS)
	cmake -S . -B $(WINDOWS_TOOLS) -DCMAKE_BUILD_TYPE=Release -DTELMARCH_TESTS=ON \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/ports/windows/toolchain.cmake \
		-DCMAKE_PREFIX_PATH=$(abspath $(WINDOWS_DEPS)) -DTELMARCH_WERROR=$(WERROR_FLAG)
	cmake --build $(WINDOWS_TOOLS) -j $(JOBS) --target telmarch telmarch_playthrough telmarch_tests telmarch_draw_table
	$(call native_setup,$(WINDOWS_NATIVE))
	cmake --build $(WINDOWS_NATIVE) -j $(JOBS) --target telmarch_playthrough telmarch_levels
	/usr/bin/python3 tests/windows/playthrough.py $(WINDOWS_TOOLS) $(WINDOWS_NATIVE)

clean:
	rm -rf build build-tools build-test build-fuzz build-deb build-web build-windows
