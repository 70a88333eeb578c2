// Error values: messages along the cause chain, Cause, the text forms, and
// the captured stack starting at the function that made the error.
#include "shared/errors/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "shared/errors/fatal.h"
#include "shared/logsink/console.h"
#include "support/capture.h"

namespace mg::errors {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ErrorsTest, EmptyErrorsStayEmpty) {
  Error none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(Wrap(none, "context"));
  EXPECT_FALSE(WithStack(none));
  EXPECT_FALSE(Cause(none));
  EXPECT_EQ(none.Message(), "");
}

TEST(ErrorsTest, MessagesAndCauseAlongTheChain) {
  Error e = New("boom");
  Error once = Wrap(e, "a");
  Error twice = Wrap(once, "b");
  Error stacked = WithStack(twice);

  EXPECT_EQ(e.Message(), "boom");
  EXPECT_EQ(once.Message(), "a: boom");
  EXPECT_EQ(twice.Message(), "b: a: boom");
  EXPECT_EQ(stacked.Message(), "b: a: boom");

  // Cause walks every wrapper down to the value that made the message.
  EXPECT_EQ(Cause(once).node(), e.node());
  EXPECT_EQ(Cause(twice).node(), e.node());
  EXPECT_EQ(Cause(stacked).node(), e.node());
  EXPECT_EQ(Cause(e).node(), e.node());

  // Wrap is withStack around withMessage.
  EXPECT_EQ(once.kind(), Error::Kind::WithStack);
  EXPECT_EQ(once.CauseOf().kind(), Error::Kind::WithMessage);
  EXPECT_EQ(once.CauseOf().CauseOf().node(), e.node());
  EXPECT_TRUE(once.CauseOf().Stack().empty());
}

[[gnu::noinline]] Error makeHere() { return New("made here"); }

TEST(ErrorsTest, StackStartsAtTheCallerWithItsSourceLine) {
  Error e = makeHere();
  StackTrace st = e.Stack();
  ASSERT_FALSE(st.empty());
  EXPECT_LE(st.size(), 32u);
  EXPECT_THAT(FormatFrame(st[0], 's', true), HasSubstr("makeHere"));
  EXPECT_EQ(FormatFrame(st[0], 's'), "errors_test.cpp");
  // The line of the New call above (return address minus one).
  EXPECT_EQ(FormatFrame(st[0], 'd'), std::to_string(__LINE__ - 10));
  EXPECT_EQ(FormatFrame(st[0], 'v'), "errors_test.cpp:" + std::to_string(__LINE__ - 11));

  // Wrap captures the wrapping site, not the original one.
  Error w = Wrap(e, "ctx");
  EXPECT_THAT(FormatFrame(w.Stack()[0], 's', true), HasSubstr("StackStartsAtTheCaller"));
}

[[gnu::noinline]] void recurse(int depth, Error* out) {
  if (depth == 0) {
    *out = New("deep");
    return;
  }
  recurse(depth - 1, out);
  asm volatile("");  // keeps the recursive call from becoming a jump
}

TEST(ErrorsTest, DeepStacksKeepAtMost32Frames) {
  Error e;
  recurse(60, &e);
  EXPECT_EQ(e.Stack().size(), 32u);
}

TEST(ErrorsTest, UnknownFrame) {
  Frame f{0};
  EXPECT_EQ(FormatFrame(f, 's'), "unknown");
  EXPECT_EQ(FormatFrame(f, 's', true), "unknown");
  EXPECT_EQ(FormatFrame(f, 'd'), "0");
  EXPECT_EQ(FormatFrame(f, 'v'), "unknown:0");
  EXPECT_EQ(FormatFrame(f, 'x'), "");
}

TEST(ErrorsTest, TextForms) {
  Error e = New("say \"hi\"");
  Error w = Wrap(e, "outer");

  EXPECT_EQ(Format(e, 's'), "say \"hi\"");
  EXPECT_EQ(Format(e, 'v'), "say \"hi\"");
  EXPECT_EQ(Format(e, 'q'), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(Format(w, 'v'), "outer: say \"hi\"");
  EXPECT_EQ(Format(w, 'q'), "\"outer: say \\\"hi\\\"\"");
  EXPECT_EQ(Format(w.CauseOf(), 'q'), "outer: say \"hi\"");  // withMessage: not quoted
  EXPECT_EQ(Format(e, 'd'), "");

  // %+v: the message, then one line feed and frame per captured entry; a
  // wrapped error prints the inner detail, a line feed and the message.
  std::string detail = Format(e, 'v', true);
  EXPECT_THAT(detail, StartsWith("say \"hi\"\n"));
  EXPECT_THAT(detail, HasSubstr("TextForms"));
  EXPECT_THAT(detail, HasSubstr("\n\t"));
  std::string wrapped = Format(w, 'v', true);
  EXPECT_THAT(wrapped, StartsWith(detail + "\nouter\n"));

  // Stack lists: %s and %v in brackets, %+v one line per frame.
  StackTrace two = {Frame{0}, Frame{0}};
  EXPECT_EQ(FormatStack(two, 's'), "[unknown unknown]");
  EXPECT_EQ(FormatStack(two, 'v'), "[unknown:0 unknown:0]");
  EXPECT_EQ(FormatStack(two, 'v', true), "\nunknown:0\nunknown:0");
  EXPECT_EQ(FormatStack(two, 'd'), "");

  // The fmt formatter follows the same forms.
  EXPECT_EQ(fmt::format("{}", w), "outer: say \"hi\"");
  EXPECT_EQ(fmt::format("{:+v}", w), wrapped);
  EXPECT_EQ(fmt::format("{:q}", e), Format(e, 'q'));
}

TEST(ErrorsTest, QuoteEscapes) {
  EXPECT_EQ(Quote("a\tb\n\x01\\\"\xE4\xB8\xAD"), "\"a\\tb\\n\\x01\\\\\\\"\xE4\xB8\xAD\"");
}

// The fatal stop restores the terminal first (a closer that releases the
// held console, as the full-screen interface's does): the lines held back
// come out, then the message, its control bytes visible.
TEST(FatalStopTest, HeldLinesThenTheMessageWithItsControlBytesVisible) {
  testsupport::CaptureFd err(2);
  console::Hold();
  console::Write(2, "held line\n");
  bool closed = false;
  fatal::AddCloser([&closed] {
    closed = true;
    console::Release();
  });
  const int status = fatal::Handle(fatal::FatalStop("type (x\x1b]0;pwned\x07\x1b[2J) not match"));
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(closed);
  EXPECT_EQ(err.Take(), "held line\ntype (x\\x1b]0;pwned\\x07\\x1b[2J) not match\n");
}

}  // namespace
}  // namespace mg::errors
