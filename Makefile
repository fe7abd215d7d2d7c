# Two entry points for a fresh Debian 12 machine:
#   make run    installs what building and running need, builds and starts the game
#   make test   installs that and the test tools, builds and runs the tests
BUILD ?= build
JOBS ?= $(shell nproc)
# Players get an optimised build without debugging symbols; a developer who
# wants them asks for BUILD_TYPE=RelWithDebInfo (or Debug).
BUILD_TYPE ?= Release
# .ci/run builds with WERROR=ON, and again with SANITIZE=ON in build-asan.
# Both are passed on every configure, so a folder once built for CI goes
# back to a player's build with a plain `make run`.
WERROR ?= OFF
SANITIZE ?= OFF
# What building and running the game need (make run): liblz4-dev packs the
# picture cache's entries; libpng-dev writes screen captures;
# python3-fonttools cuts the font at build time; zlib1g-dev inflates the
# pictures, shipped gzipped.
RUN_PACKAGES = build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev \
               libsdl2-ttf-dev libsdl2-mixer-dev liblz4-dev libpng-dev zlib1g-dev \
               python3-fonttools
# What the tests add (make test): GoogleTest; desktop-file-utils and appstream
# check the installed launcher entry and description; valgrind runs a play
# script and the game with broken pictures; clang and its runtime build the
# fuzz targets (fuzz/run, in .ci/run).
TEST_PACKAGES = libgtest-dev desktop-file-utils appstream valgrind clang libclang-rt-14-dev
PACKAGES = $(RUN_PACKAGES) $(TEST_PACKAGES)
# make run builds without the tests, so it needs none of their tools.
TESTING ?= ON
run: PACKAGES = $(RUN_PACKAGES)
run: TESTING = OFF

# The arm64 cross-build (`make cross-arm64`): Debian's cross compiler, the
# user-mode emulator that runs the tests, and the arm64 libraries beside the
# native ones (multiarch). libsdl2-mixer-dev pulls in fluidsynth, which takes
# either of two JACK header packages; for arm64 alone apt picks neither, so
# the one the native side has is named. --no-install-recommends keeps
# qemu-user-binfmt out: the emulator is started by CTest, not by the kernel.
CROSS_BUILD ?= build-arm64
CROSS_PACKAGES = g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libsdl2-image-dev:arm64 \
                 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libgtest-dev:arm64 liblz4-dev:arm64 \
                 libjack-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64

# The browser build (make web, web-serve, web-test) lives in $(WEB).
WEB ?= build-web
# Debian's emscripten; dpkg-dev unpacks the libraries' source packages;
# fontTools cuts the font as for the native build; librsvg2-bin draws the
# PNG icons phones ask for, and pngquant packs them.
WEB_PACKAGES = emscripten dpkg-dev cmake python3 python3-fonttools librsvg2-bin pngquant
# The browser test drives Debian's Chromium with puppeteer-core from npm.
WEB_TEST_PACKAGES = chromium
# tools/check_format.sh (make format-check, in .ci/run) keeps the C++ files
# as clang-format writes them; Debian 12's clang-format is version 14.
FORMAT_PACKAGES = clang-format git
# emcc runs on node, which finds Debian's node modules only when told.
EMENV = NODE_PATH=/usr/share/nodejs

# What tools/desktop_tryout.sh drives the game with: a virtual screen, a
# window manager, input, and the X tools that read windows and pictures.
TRYOUT_PACKAGES = xvfb openbox xdotool x11-utils imagemagick

.PHONY: deps cross-deps build run test format-check bench sizes sounds durability clean cross-arm64 desktop-tryout web web-serve web-test

# $(call install_missing,PACKAGES,APT-GET FLAGS): apt-get install what of
# PACKAGES is not installed yet, as root or through sudo (a fresh Debian has
# no sudo: then it says what to install as root, as one command that can be
# pasted). Waits for another apt-get to finish rather than failing on its lock.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || printf ' %s' $$p; done); \
	if [ -n "$$missing" ]; then \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  if [ -n "$$SUDO" ] && ! command -v sudo >/dev/null; then \
	    echo "these packages are missing; install them as root (su -c 'apt-get install$$missing'), or set up sudo" >&2; \
	    exit 1; \
	  fi; \
	  echo "installing:$$missing"; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y \
	    -o DPkg::Lock::Timeout=600 $(2) $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# Multiarch needs the arm64 -dev packages at the very versions of the
# native ones, so apt may upgrade a native package to match; it removes none.
cross-deps: deps
	@dpkg --print-foreign-architectures | grep -qx arm64 || { \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  echo "adding the arm64 architecture"; $$SUDO dpkg --add-architecture arm64; }
	$(call install_missing,$(CROSS_PACKAGES),--no-install-recommends)

# TARGET=NAME builds that one target (web-test needs only the program).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DESCAPE_WERROR=$(WERROR) -DESCAPE_SANITIZE=$(SANITIZE) \
	  -DBUILD_TESTING=$(TESTING)
	cmake --build $(BUILD) -j $(JOBS) $(if $(TARGET),--target $(TARGET))

run: build
	$(BUILD)/escape $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Fails, naming each file, on any C++ file clang-format would change.
format-check:
	$(call install_missing,$(FORMAT_PACKAGES))
	tools/check_format.sh

bench: build
	$(BUILD)/escape_bench
	@bench/sizes.sh $(BUILD) $(WEB)

# What a player downloads and installs, against the aims (the browser's
# figure needs `make web` first).
sizes: build
	bench/sizes.sh $(BUILD) $(WEB)

# Synthesises the sounds into scene/sounds (Ogg Vorbis, by oggenc), then
# decodes them and prints how far each is from what was synthesised.
sounds:
	$(call install_missing,vorbis-tools)
	python3 tools/make_sounds.py
	python3 tools/make_sounds.py --check

# Kills at every save-path call and at random moments, and power cuts on a
# loop-mounted XFS image (root only): tools/durability/run.
DURABILITY_PACKAGES = strace xfsprogs eatmydata
durability: build
	$(call install_missing,$(DURABILITY_PACKAGES))
	cmake --build $(BUILD) --target save_check
	BUILD=$(BUILD) tools/durability/run

# Builds for 64-bit ARM Linux into build-arm64/ with warnings as errors, and
# runs the tests there under qemu-user. The toolchain file is read on the
# folder's first configure only (CMake warns when it is given again).
cross-arm64: cross-deps
	cmake -S . -B $(CROSS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON \
	  $(if $(wildcard $(CROSS_BUILD)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
	cmake --build $(CROSS_BUILD) -j $(JOBS)
	cd $(CROSS_BUILD) && ctest --output-on-failure -j $(JOBS)

# Plays the windowed game on a 1366x768 virtual screen under openbox and
# prints each check of the desktop conventions (about a minute).
desktop-tryout: build
	$(call install_missing,$(TRYOUT_PACKAGES),--no-install-recommends)
	tools/desktop_tryout.sh $(BUILD)/escape

clean:
	rm -rf $(BUILD)

# The libraries come from Debian's source packages, built once into
# $(WEB)/deps; then the game, into the static site $(WEB)/site, with gzipped
# copies for web-serve.
web:
	$(call install_missing,$(WEB_PACKAGES))
	$(EMENV) web/build-deps.sh $(WEB)/deps $(JOBS)
	$(EMENV) emcmake cmake -S . -B $(WEB)/game -DCMAKE_BUILD_TYPE=Release -DESCAPE_WERROR=$(WERROR) \
	  -DESCAPE_WEB_DEPS=$(abspath $(WEB))/deps/prefix -DESCAPE_WEB_SITE=$(abspath $(WEB))/site >/dev/null
	$(EMENV) cmake --build $(WEB)/game -j $(JOBS)
	cd $(WEB)/site && for f in escape.js escape.wasm escape.data index.html sw.js manifest.webmanifest; do gzip -9kf $$f; done

web-serve: web
	python3 web/serve.py $(WEB)/site $(PORT)

# Plays web/test/reload.play in headless Chromium with a phone's touch
# screen, and compares its screenshot with the native headless build's.
web-test: web
	@$(MAKE) --no-print-directory build TARGET=escape
	$(call install_missing,$(WEB_TEST_PACKAGES))
	@# The node of some images brings its own npm, and conflicts with Debian's.
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES=npm
	@mkdir -p $(WEB)/test
	@# puppeteer-core, installed beside the test's copy, where node looks for it.
	@cmp -s web/test/package-lock.json $(WEB)/test/package-lock.json && [ -d $(WEB)/test/node_modules ] || \
	  { cp web/test/package.json web/test/package-lock.json $(WEB)/test/ && \
	    cd $(WEB)/test && npm ci --no-audit --no-fund --loglevel=error; }
	rm -rf $(WEB)/test/native $(WEB)/test/browser $(WEB)/test/save $(WEB)/test/save.cache
	$(BUILD)/escape --headless --play web/test/reload.play --shots $(WEB)/test/native --data-dir $(WEB)/test/save
	cp web/test/play.mjs $(WEB)/test/
	node $(WEB)/test/play.mjs --site $(WEB)/site --serve web/serve.py --script web/test/reload.play \
	  --shots $(WEB)/test/browser \
	  --reference $(WEB)/test/native
