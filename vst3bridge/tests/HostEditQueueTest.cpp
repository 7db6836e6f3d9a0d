// Host edits waiting for the controller: what a parameter's edits of one time collapse to while
// nothing takes them, written as "id:edit@time" with the edits "B" begin, "E" end and a value;
// and the queue between host threads and the idle chore.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/HostEditQueue.h"
#include "shell/PendingParameterEvents.h"

namespace {

std::vector<AutomationEvent> Parse(const std::string& text) {
  std::vector<AutomationEvent> events;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    AutomationEvent e;
    char edit[16] = {};
    double time = 0.0;
    unsigned id = 0;
    if (std::sscanf(word.c_str(), "%u:%15[^@]@%lf", &id, edit, &time) != 3) ADD_FAILURE() << word;
    e.id = id;
    e.time = time;
    e.source = AutomationEvent::kFromHost;
    if (edit[0] == 'B')
      e.type = AutomationEvent::kBeginGesture;
    else if (edit[0] == 'E')
      e.type = AutomationEvent::kEndGesture;
    else
      e.value = std::stod(edit);
    events.push_back(e);
  }
  return events;
}

std::string Text(const AutomationEvent& e) {
  char text[64];
  if (e.type == AutomationEvent::kValue)
    std::snprintf(text, sizeof text, "%u:%g@%g", e.id, e.value, e.time);
  else
    std::snprintf(text, sizeof text, "%u:%c@%g", e.id,
                  e.type == AutomationEvent::kBeginGesture ? 'B' : 'E', e.time);
  return text;
}

template <class Queue>
std::string Drain(Queue& queue) {
  std::string out;
  AutomationEvent e;
  while (queue.pop_front(e)) out += (out.empty() ? "" : " ") + Text(e);
  return out;
}

struct MergeCase {
  const char* put;
  const char* waiting;
  size_t pending = 0;  // left in the controller's pending list; 0: as many as wait here
};

const MergeCase kMergeCases[] = {
    {"1:0.1@0 1:0.2@0 1:0.3@0", "1:0.3@0"},
    // A value comes after the other parameters' latest: the host's last order stays.
    {"1:0.1@0 2:0.5@0 1:0.3@0", "2:0.5@0 1:0.3@0"},
    // A gesture repeated: one gesture around the latest value.
    {"3:B@0 3:1@0 3:E@0 3:B@0 3:0@0 3:E@0 3:B@0 3:1@0 3:E@0", "3:B@0 3:1@0 3:E@0"},
    {"3:B@0 3:E@0 3:B@0 3:E@0", "3:B@0 3:E@0"},
    {"3:B@0 3:0.2@0 3:E@0 3:0.7@0", "3:B@0 3:E@0 3:0.7@0"},
    {"3:B@0 3:0.2@0 3:E@0 3:0.7@0 3:B@0 3:0.9@0", "3:B@0 3:0.9@0"},
    // A begin after a value keeps the end before it; nested begins stay nested.
    {"3:E@0 3:0.4@0 3:B@0", "3:E@0 3:0.4@0 3:B@0"},
    {"3:B@0 3:B@0 3:E@0", "3:B@0 3:B@0 3:E@0"},
    // Edits of other times do not merge, nor with edits of the first time once one came between.
    {"1:0.1@0 1:0.2@64", "1:0.1@0 1:0.2@64"},
    {"1:0.1@0 1:0.2@64 1:0.3@0", "1:0.1@0 1:0.2@64 1:0.3@0", 2},  // pending: by time
    {"3:E@0 3:B@64", "3:E@0 3:B@64"},
};

TEST(HostEditQueue, EditsOfOneParameterAndTimeCollapseWhileNothingTakesThem) {
  for (const MergeCase& c : kMergeCases) {
    bridge::HostEditQueue queue(8);
    for (const AutomationEvent& e : Parse(c.put)) queue.Put(e, e.id);
    EXPECT_EQ(std::string(c.waiting), Drain(queue)) << c.put;
  }
}

// The controller's pending list, kept by time, merges the same way among events of one time.
TEST(HostEditQueue, PendingEventsOfOneTimeCollapseTheSameWay) {
  for (const MergeCase& c : kMergeCases) {
    PendingParameterEvents pending;
    for (const AutomationEvent& e : Parse(c.put)) pending.Insert(e);
    EXPECT_EQ(c.pending ? c.pending : Parse(c.waiting).size(), pending.Size()) << c.put;
  }
  PendingParameterEvents pending;
  for (const AutomationEvent& e : Parse("1:0.1@64 2:0.5@0 1:B@0 1:0.2@0 1:E@0 1:B@0 1:0.3@0"))
    pending.Insert(e);
  EXPECT_EQ(4u, pending.Size()) << "2:0.5@0 1:B@0 1:0.3@0 1:0.1@64";
  // A time that is no number (a broken host's position) is of no time the others have.
  PendingParameterEvents broken;
  for (const AutomationEvent& e : Parse("1:0.1@0 1:0.2@64 1:0.3@nan")) broken.Insert(e);
  EXPECT_EQ(3u, broken.Size());
}

// Taken edits are gone from the queue: a begin that follows an end the controller already has
// is kept.
TEST(HostEditQueue, WhatWasTakenIsNeverMergedWith) {
  bridge::HostEditQueue queue(4);
  for (const AutomationEvent& e : Parse("2:B@0 2:0.5@0 2:E@0")) queue.Put(e, e.id);
  AutomationEvent first;
  ASSERT_TRUE(queue.pop_front(first));
  EXPECT_EQ("2:B@0", Text(first));
  for (const AutomationEvent& e : Parse("2:B@0 2:0.6@0")) queue.Put(e, e.id);
  EXPECT_EQ(4u, queue.size());
  EXPECT_EQ("2:0.5@0 2:E@0 2:B@0 2:0.6@0", Drain(queue));
  EXPECT_EQ(0u, queue.size());
}

// Host threads put while the idle chore takes: every parameter's last value is the last one the
// consumer sees for it, and what waits never exceeds a few events per parameter.
TEST(HostEditQueue, EachParametersLastValueReachesAConsumerThatRunsAlongside) {
  constexpr int kParams = 8, kRounds = 20000;
  bridge::HostEditQueue queue(kParams);
  std::vector<double> seen(kParams, -1.0);
  std::atomic<bool> finished{false};
  std::thread host([&] {
    for (int r = 0; r < kRounds; ++r)
      for (uint32_t id = 0; id < kParams; ++id) {
        AutomationEvent e{0.0, id, r + id / 10.0};
        if (r % 7 == 0) {
          e.type = AutomationEvent::kBeginGesture;
          queue.Put(e, id);
          e.type = AutomationEvent::kValue;
          queue.Put(e, id);
          e.type = AutomationEvent::kEndGesture;
        }
        queue.Put(e, id);
      }
    finished.store(true);
  });
  AutomationEvent e;
  size_t most = 0;
  auto take = [&] {
    most = std::max(most, queue.size());
    while (queue.pop_front(e))
      if (e.type == AutomationEvent::kValue) seen[e.id] = e.value;
  };
  while (!finished.load()) {
    take();
    std::this_thread::yield();
  }
  host.join();
  take();
  for (uint32_t id = 0; id < kParams; ++id) EXPECT_EQ(kRounds - 1 + id / 10.0, seen[id]) << id;
  EXPECT_LE(most, size_t{5 * kParams});
}

}  // namespace
