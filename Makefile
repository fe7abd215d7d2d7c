# Two entry points for a fresh Debian 12 machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs the tests
BUILD ?= build
JOBS ?= $(shell nproc)
# .ci/run builds with WERROR=ON, and again with SANITIZE=ON in build-asan.
# Both are passed on every configure, so a folder once built for CI goes
# back to a player's build with a plain `make run`.
WERROR ?= OFF
SANITIZE ?= OFF
# desktop-file-utils and appstream check the installed launcher entry and
# description in the tests; liblz4-dev packs the picture cache's entries;
# valgrind runs a play script and the game with broken pictures; clang and
# its runtime build the fuzz targets (fuzz/run, in .ci/run).
PACKAGES = build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev \
           libsdl2-ttf-dev libsdl2-mixer-dev libgtest-dev liblz4-dev \
           desktop-file-utils appstream valgrind clang libclang-rt-14-dev

# The browser build (make web, web-serve, web-test) lives in $(WEB).
WEB ?= build-web
# Debian's emscripten; dpkg-dev unpacks the libraries' source packages.
WEB_PACKAGES = emscripten dpkg-dev cmake python3
# The browser test drives Debian's Chromium with puppeteer-core from npm.
WEB_TEST_PACKAGES = chromium
# emcc runs on node, which finds Debian's node modules only when told.
EMENV = NODE_PATH=/usr/share/nodejs

.PHONY: deps build run test bench durability clean web web-serve web-test

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y $$missing; \
	fi

# TARGET=NAME builds that one target (web-test needs only the program).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=$(WERROR) -DESCAPE_SANITIZE=$(SANITIZE)
	cmake --build $(BUILD) -j $(JOBS) $(if $(TARGET),--target $(TARGET))

run: build
	$(BUILD)/escape $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/escape_bench

# Kills at every save-path call and at random moments, and power cuts on a
# loop-mounted XFS image (root only): tools/durability/run.
DURABILITY_PACKAGES = strace xfsprogs eatmydata
durability: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(DURABILITY_PACKAGES)"
	cmake --build $(BUILD) --target save_check
	BUILD=$(BUILD) tools/durability/run

clean:
	rm -rf $(BUILD)

# The libraries come from Debian's source packages, built once into
# $(WEB)/deps; then the game, into the static site $(WEB)/site, with gzipped
# copies for web-serve.
web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"
	$(EMENV) web/build-deps.sh $(WEB)/deps $(JOBS)
	$(EMENV) emcmake cmake -S . -B $(WEB)/game -DCMAKE_BUILD_TYPE=Release -DESCAPE_WERROR=$(WERROR) \
	  -DESCAPE_WEB_DEPS=$(abspath $(WEB))/deps/prefix -DESCAPE_WEB_SITE=$(abspath $(WEB))/site >/dev/null
	$(EMENV) cmake --build $(WEB)/game -j $(JOBS)
	cd $(WEB)/site && for f in escape.js escape.wasm escape.data index.html; do gzip -9kf $$f; done

web-serve: web
	python3 web/serve.py $(WEB)/site $(PORT)

# Plays web/test/reload.play in headless Chromium with a phone's touch
# screen, and compares its screenshot with the native headless build's.
web-test: web
	@$(MAKE) --no-print-directory build TARGET=escape
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES=npm
	@mkdir -p $(WEB)/test
	@# puppeteer-core, installed beside the test's copy, where node looks for it.
	@cmp -s web/test/package-lock.json $(WEB)/test/package-lock.json && [ -d $(WEB)/test/node_modules ] || \
	  { cp web/test/package.json web/test/package-lock.json $(WEB)/test/ && \
	    cd $(WEB)/test && npm ci --no-audit --no-fund --loglevel=error; }
	rm -rf $(WEB)/test/native $(WEB)/test/browser $(WEB)/test/save $(WEB)/test/save.cache
	$(BUILD)/escape --headless --play web/test/reload.play --shots $(WEB)/test/native --data-dir $(WEB)/test/save
	cp web/test/play.mjs $(WEB)/test/
	node $(WEB)/test/play.mjs --site $(WEB)/site --script web/test/reload.play --shots $(WEB)/test/browser \
	  --reference $(WEB)/test/native
