// Work spread over forked worker processes comes back whole and in order.
#include "game/gameplay/bots/workers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace gameplay_test {
namespace {

TEST(Workers, AnswersComeBackInTheOrderOfTheItemsWhateverTheNumberOfWorkers) {
  // 40 is more than the 17 items, so some workers have nothing to do; 1 leaves the whole job to a
  // single worker.
  for (int jobs : {1, 2, 5, 40}) {
    SCOPED_TRACE(std::to_string(jobs) + " workers");
    std::string error;
    // Item i answers with i * 1000 copies of its own letter: item 0 with an empty text, item 2
    // with 2000 times c, item 16 with 16000 times q. A swapped, cut or dropped answer therefore
    // shows in length or letter.
    const auto answer = [](int i) { return std::string(std::size_t(i * 1000), char('a' + i)); };
    auto answers = brisk::RunInWorkers(17, jobs, answer, &error);
    ASSERT_TRUE(answers) << error;
    ASSERT_EQ(answers->size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ((*answers)[i], answer(i));
  }
}

TEST(Workers, EachWorkerIsAProcessOfItsOwn) {
  // A count kept by the work itself: each worker counts only its own items.
  static int counted = 0;
  // The static outlives the test body, so a repeated run in the same process has to start from 0
  // again.
  counted = 0;
  auto answers = brisk::RunInWorkers(6, 2, [](int) { return std::to_string(++counted); }, nullptr);
  ASSERT_TRUE(answers);
  // Items 0, 2, 4 go to one worker and 1, 3, 5 to the other. Each counts 1, 2, 3, which
  // interleaves to this list.
  EXPECT_EQ(*answers, (std::vector<std::string>{"1", "1", "2", "2", "3", "3"}));
  EXPECT_EQ(counted, 0) << "the caller's copy is untouched";
}

TEST(Workers, AWorkerThatDiesOrFailsIsReportedNotAnsweredFor) {
  struct Case {
    const char* name;
    std::function<std::string(int)> work;
    const char* error;
  };
  for (const Case& c : {Case{"dies", [](int i) -> std::string {
                               if (i == 3) std::abort();
                               return "ok";
                             }, "died of signal"},
                        Case{"throws", [](int i) -> std::string {
                               if (i == 4) throw std::runtime_error("no");
                               return "ok";
                             }, "failed with status"}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(brisk::RunInWorkers(8, 3, c.work, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace gameplay_test
