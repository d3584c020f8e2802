// The report engine's job read from the texts of its two files.
#include <gtest/gtest.h>

#include <string>

#include "report_job.h"

namespace {

using pltutil::Job;

// A result file saved with its terminating NUL, with and without a line end before it, gives its
// rows alone: no row holding the NUL stands before the total.
TEST(ReportJob, TheResultTextEndsAtItsNul) {
  struct Case {
    const char* name;
    std::string result;
  };
  const Case cases[] = {
      {"line end then NUL", std::string("Morgan\tPaper\t40\r\nMorgan\tEnvelopes\t20\r\n") + '\0'},
      {"NUL after the last row", std::string("Morgan\tPaper\t40\r\nMorgan\tEnvelopes\t20") + '\0'},
      {"no NUL", "Morgan\tPaper\t40\r\nMorgan\tEnvelopes\t20\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Job job;
    pltutil::takeTexts("COLUMN=Customer;10\r\nCOLUMN=Product;20\r\nCOLUMN=Amount;10;R\r\n", c.result, &job);
    ASSERT_EQ(job.rows.size(), 2u) << c.name;
    EXPECT_EQ(job.rows[1], (std::vector<std::string>{"Morgan", "Envelopes", "20"})) << c.name;
  }
}

// A printed page's footer: the caption's label with the page number spelt out, whatever the
// caption ends in.
TEST(ReportJob, TheFooterNamesThePageOfAllPages) {
  struct Case {
    const char* caption;
    int page, pages;
    const char* footer;
  };
  const Case cases[] = {
      {"Customer lines Page1", 1, 1, "Customer lines Page 1 of 1"},
      {"Sales Page12", 12, 13, "Sales Page 12 of 13"},
      {"Sales Page1", 11, 13, "Sales Page1 Page 11 of 13"},  // another page's number stays text
      {"Page3", 3, 4, "Page 3 of 4"},
      {"Monthly", 2, 2, "Monthly Page 2 of 2"},
      {"", 1, 2, "Page 1 of 2"},
      {nullptr, 2, 2, "Page 2 of 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(pltutil::pageFooter(c.caption, c.page, c.pages), c.footer) << c.caption;
}

}  // namespace
