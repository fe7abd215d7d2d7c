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
# its runtime build the fuzz targets (fuzz/run, in .ci/run); libpng-dev
# writes screen captures; python3-fonttools cuts the font at build time.
PACKAGES = build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev \
           libsdl2-ttf-dev libsdl2-mixer-dev libgtest-dev liblz4-dev libpng-dev \
           python3-fonttools desktop-file-utils appstream valgrind clang libclang-rt-14-dev

.PHONY: deps build run test bench durability clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=$(WERROR) -DESCAPE_SANITIZE=$(SANITIZE)
	cmake --build $(BUILD) -j $(JOBS)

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
