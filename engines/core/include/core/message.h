// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes that never block a headless run: in headless mode, or with no display,
// the message is recorded (tests read it) and printed on stderr instead of shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class MessageKind { kError, kWarning, kInformation };

// UTF-8 caption and text. Blocks until dismissed when shown in a real window; centred
// over the game's window while one is open.
void ShowMessage(std::string_view caption, std::string_view text,
                 MessageKind kind = MessageKind::kError);

struct RecordedMessage {
  std::string caption;
  std::string text;
  MessageKind kind;
  std::uint32_t window = 0;  // SDL id of the game's window the box belongs to; 0 for none
};
// Every message of this process (shown or recorded), oldest first.
std::vector<RecordedMessage> RecordedMessages();
void ClearRecordedMessages();

}  // namespace core
