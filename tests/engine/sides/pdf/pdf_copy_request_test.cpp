/*
 * Checks the byte form of a request to copy PDF pages and of its answer. What the encoders write
 * must decode to equal values, and malformed bytes must end in invalid_argument. A request holds
 * one PDF and then the copies to make of it; an answer is a run of copied PDFs, or a failure that
 * decoding throws again.
 */
#include "engine/sides/pdf/pdf_copy_request.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/process/field_encoding.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

TEST(PdfCopyRequest, GivesBackThePdfAndEachCopyExactly) {
  // Line breaks, a zero byte and a byte that is not UTF-8 make sure that the content is taken by
  // its length, not up to some delimiter.
  constexpr char kPdf[] = "%PDF-1.4\npdf 3\n\0\xFF";
  // The size leaves out the literal's closing zero but keeps the one inside, where a string built
  // from the pointer alone would end.
  const std::string pdf(kPdf, sizeof kPdf - 1);
  // Texts drawn over the pages are UTF-8 of any kind, blanks and line breaks included.
  const PageDrawing drawn{"DAY 12 - Tue\n14 Jan  Scenes 5A, 14  3 of 9",
                          24.5,
                          {{72.25, true, "5A"}, {700, false, "12pt1/2"}},
                          {{108, 100, 300.5, 112}, {0, 1.0 / 3, 612, 792}}};
  // Values such as 1.0 / 3 must come back equal to the last bit. The second copy has no pages, and
  // the third has an empty header and an empty mark.
  const std::vector<PagesToCopy> copies = {
      {{{1, {3, 0, 0, 0, 612, 792, 0, 12}, {{72.1, 84.30000000000001}, {1.0 / 3, 792}}, drawn},
        {7, {40, 2, -1, 0.5, 611, 791.5, 90, 0}, {}}},
       true,
       "CONFIDENTIAL - Zo\u00eb \u674e"},
      {{}, false},
      {{{2, {9, 0, 0, 0, 612, 792, 180, 1}, {{0, 0}}, {"", 0, {{1, false, ""}}, {}}}}, false}};
  const std::string bytes = encode_copy_request(pdf, copies);
  const CopyRequest request = decode_copy_request(bytes);
  EXPECT_EQ(request.pdf, pdf);
  ASSERT_EQ(request.copies.size(), copies.size());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(request.copies[i].two_up, copies[i].two_up);
    EXPECT_EQ(request.copies[i].stamp, copies[i].stamp);
    EXPECT_EQ(request.copies[i].pages, copies[i].pages);
  }
}

TEST(PdfCopyRequest, TheAnswerGivesThePdfsOrThrowsItsFailure) {
  EXPECT_EQ(decode_copied_pdfs(encode_copied_pdf("one") + encode_copied_pdf("")),
            (std::vector<std::string>{"one", ""}));
  // A failure after a finished PDF still fails the whole answer: "one" is not returned.
  const std::string failed =
      encode_copied_pdf("one") +
      encode_failure(EngineError("Pilot.pdf", "could not be copied: page 1 is damaged"));
  try {
    decode_copied_pdfs(failed);
    ADD_FAILURE() << "no failure";
  } catch (const EngineError& failure) {
    EXPECT_EQ(failure.path(), "Pilot.pdf");
    EXPECT_EQ(failure.reason(), "could not be copied: page 1 is damaged");
  }
}

TEST(PdfCopyRequest, RefusesWhatIsNoRequest) {
  // A field is its name, a byte count, a line break and the content: "page 17" announces the 17
  // characters of "1 3 0 0 1 0 0 1 1". Among the cases are fields before the page or copy they
  // belong to, and a page with eight numbers instead of nine.
  for (const std::string bytes :
       {"", "copy 6\none-up\n", "pdf 1\nx\ncopy 5\nthree\n",
        "pdf 1\nx\npage 17\n1 3 0 0 1 0 0 1 1\n", "pdf 1\nx\ncopy 6\none-up\nstruck 3\n1 2\n",
        "pdf 1\nx\ncopy 6\none-up\npage 17\n1 3 0 0 1 0 0 1 1\nstruck 1\n1\n",
        "pdf 1\nx\ncopy 6\none-up\npage 15\n3 0 0 1 0 0 1 1\n", "pdf 1\nx\nstamp 1\ny\n",
        "pdf 1\nx\ncopy 6\none-up\nheader 4\n1 ab\n",
        "pdf 1\nx\ncopy 6\none-up\npage 17\n1 3 0 0 1 0 0 1 1\nmark 6\nfirst 1\n",
        "pdf 1\nx\ncopy 6\none-up\npage 17\n1 3 0 0 1 0 0 1 1\nmark 5\nstart\n",
        "pdf 1\nx\ncopy 6\none-up\npage 17\n1 3 0 0 1 0 0 1 1\nheader 2\n12\n",
        "pdf 1\nx\ncopy 6\none-up\npage 17\n1 3 0 0 1 0 0 1 1\nhighlight 5\n1 2 3\n"}) {
    EXPECT_THROW(decode_copy_request(bytes), std::invalid_argument) << bytes;
  }
  // The count promises nine bytes, but only two follow.
  EXPECT_THROW(decode_copied_pdfs("pdf 9\nx\n"), std::invalid_argument);
}

}  // namespace
}  // namespace tavrin
