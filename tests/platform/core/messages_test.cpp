/*
 * Sends named messages to game objects and checks which components take them, in what order and
 * with what converted argument. A component offers its handlers through a TESSERA_MESSAGES table,
 * and SendMessage returns how many components took the call. The receivers of a test append to one
 * vector that the test owns, so its contents give the order across components as well as the
 * values that arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/headless.h"

namespace {

// Records every call as "Name:arg".
class Receiver : public core::Component {
 public:
  // The log is held by reference and shared, so calls to different components fall into one
  // sequence. The tag tells two components of this class on the same object apart.
  explicit Receiver(std::vector<std::string>& calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
  void None() { calls_.push_back(tag_ + ".None"); }
  void Int(int v) { calls_.push_back(tag_ + ".Int:" + std::to_string(v)); }
  void Float(float v) { calls_.push_back(tag_ + ".Float:" + core::FormatFloat(v)); }
  void Text(std::string_view v) { calls_.push_back(tag_ + ".Text:" + std::string(v)); }
  TESSERA_MESSAGES(Receiver, {"None", &Receiver::None}, {"Int", &Receiver::Int}, {"Float", &Receiver::Float},
                   {"Text", &Receiver::Text})

 private:
  std::vector<std::string>& calls_;
  std::string tag_;
};

// Answers to Int alone, so an Int message counts three receivers in the first test and a Float
// message only two.
class Other : public core::Component {
 public:
  explicit Other(std::vector<std::string>& calls) : calls_(calls) {}
  void Int(int v) { calls_.push_back("other.Int:" + std::to_string(v)); }
  TESSERA_MESSAGES(Other, {"Int", &Other::Int})

 private:
  std::vector<std::string>& calls_;
};

TEST(Messages, ReachEveryReceiverOfTheObjectInOrderAndConvertArguments) {
  testing_support::Headless h;
  std::vector<std::string> calls;
  auto& object = h.engine().CreateObject("Scripts");
  object.AddComponent<Receiver>(calls, "a");
  object.AddComponent<core::Component>();  // answers nothing
  object.AddComponent<Other>(calls);
  object.AddComponent<Receiver>(calls, "b");

  struct Case {
    const char* method;
    core::MessageArg arg;
    int receivers;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Int", 5, 3, {"a.Int:5", "other.Int:5", "b.Int:5"}},
      {"Float", 1.5f, 2, {"a.Float:1.5", "b.Float:1.5"}},
      {"Float", 2, 2, {"a.Float:2", "b.Float:2"}},  // an int widens to a float
      {"Text", std::string_view("MJ:0:1:2:0"), 2, {"a.Text:MJ:0:1:2:0", "b.Text:MJ:0:1:2:0"}},
      {"None", 7, 2, {"a.None", "b.None"}},  // no parameter: the argument is ignored
      {"Int", std::string_view("x"), 0, {}},  // cannot take a string: dropped
      {"Missing", 1, 0, {}},                   // nobody answers: dropped silently
  };
  for (const auto& c : cases) {
    // The log is shared by all cases; without this each comparison would also see the calls of the
    // cases before it.
    calls.clear();
    // The count covers calls made, not names matched: "Int" with the string "x" gives 0 although
    // three components list that name.
    EXPECT_EQ(object.SendMessage(c.method, c.arg), c.receivers) << c.method;
    EXPECT_EQ(calls, c.calls) << c.method;
  }
}

TEST(Messages, OnlyTheNamedObjectReceives) {
  testing_support::Headless h;
  std::vector<std::string> calls;
  auto& target = h.engine().CreateObject("Scripts");
  auto& bystander = h.engine().CreateObject("Main Camera");
  target.AddComponent<Other>(calls);
  // The bystander has an Int handler too and writes to the same log, so a message that strayed to
  // it would show up as "camera.Int:3" and fail the exact comparison.
  bystander.AddComponent<Receiver>(calls, "camera");
  h.engine().Find("Scripts")->SendMessage("Int", 3);
  EXPECT_EQ(calls, std::vector<std::string>{"other.Int:3"});
}

}  // namespace
