#include "core/message.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/app.h"

namespace core {
namespace {

std::mutex mutex;
std::vector<RecordedMessage> messages;

// A message box would block a run nobody watches, or fail without a display.
bool NoOneToShow() {
  if (Headless()) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(display && *display) && !(wayland && *wayland);
}

}  // namespace

void ShowMessage(std::string_view caption, std::string_view text, MessageKind kind) {
  {
    std::lock_guard lock(mutex);
    messages.push_back({std::string(caption), std::string(text), kind});
  }
  std::string c(caption), t(text);
  if (!NoOneToShow()) {
    Uint32 flags = kind == MessageKind::kError     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageKind::kWarning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), Window()) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
}

std::vector<RecordedMessage> RecordedMessages() {
  std::lock_guard lock(mutex);
  return messages;
}

void ClearRecordedMessages() {
  std::lock_guard lock(mutex);
  messages.clear();
}

}  // namespace core
