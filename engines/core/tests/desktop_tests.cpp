// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/window_look.h"

namespace {

using core::detail::StartupMessagePieces;
using core::detail::StartupRemoveMessage;

TEST(StartupNotification, RemoveMessageQuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* id;
    const char* message;
  };
  const Case cases[] = {
      {"launcher-42-host-krt-0_TIME1234", "remove: ID=launcher-42-host-krt-0_TIME1234"},
      {"a b", "remove: ID=\"a b\""},
      {"say \"hi\"", "remove: ID=\"say \\\"hi\\\"\""},
      {"back\\slash", "remove: ID=\"back\\\\slash\""},
  };
  for (const Case& c : cases) EXPECT_EQ(StartupRemoveMessage(c.id), c.message) << c.id;
}

TEST(StartupNotification, PiecesAreTwentyBytesAndEndInTheTerminatingZero) {
  // 19 characters fit one piece with their zero; 20 need a second piece of zeros only.
  for (std::size_t length : {0u, 1u, 19u, 20u, 21u, 45u}) {
    const std::string message(length, 'x');
    const std::vector<std::string> pieces = StartupMessagePieces(message);
    ASSERT_EQ(pieces.size(), length / 20 + 1) << length;
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_EQ(piece.size(), 20u);
      joined += piece;
    }
    EXPECT_EQ(joined.substr(0, length), message);
    EXPECT_EQ(joined.find_first_not_of('\0', length), std::string::npos) << length;
  }
}

}  // namespace
