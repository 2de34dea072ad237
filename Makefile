# Thin wrapper over CMake. `make play` and `make test` work on a fresh Debian machine:
# both first install the packages the build needs (once; `make deps` is idempotent).
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev libpugixml-dev \
  libcairo2-dev libfreetype-dev libmp3lame-dev libsndfile1-dev \
  fonts-leckerli-one fonts-kristi fonts-dejavu-core libgtest-dev libbenchmark-dev \
  xvfb xdotool imagemagick xauth
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEPS_STAMP := $(BUILD_DIR)/.deps-installed

.PHONY: deps build play test bench contact-sheet clean

deps: $(DEPS_STAMP)
$(DEPS_STAMP):
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@mkdir -p $(BUILD_DIR) && touch $@

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Opens a window where there is a display; otherwise runs the headless demo and writes a picture.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/thrustwick; \
	else \
	  echo "No display found (DISPLAY is not set): running headless for 10 seconds of game time instead."; \
	  $(BUILD_DIR)/thrustwick --headless --frames 600 --screenshot $(BUILD_DIR)/headless-play.png && \
	  echo "Wrote $(BUILD_DIR)/headless-play.png"; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

contact-sheet: build
	cmake --build $(BUILD_DIR) --target contact_sheets

clean:
	rm -rf $(BUILD_DIR)
