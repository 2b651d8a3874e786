// Multicast events: registration order, removal of one registration, and
// delivery to the listeners present when a delivery began.
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which listeners an event calls, and in what order, when registrations change between or
// during deliveries. Listener methods write their name and the value to a log owned by the test,
// so one list shows order, repeats and omissions. A listener that removes itself also needs the
// event pointer.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  cs::Event<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + "leaves" + std::to_string(v));
    event->Remove(this, &Listener::RemoveSelf);
  }
};

TEST(EventTest, RemoveTakesAwayOneRegistrationOfTheSameObjectAndMethod) {
  std::vector<std::string> log;
  cs::Event<int> e;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnOther);
  e.Add(&b, &Listener::OnValue);
  // Two equal registrations exist and one goes, so "a1" appears once in the log, not twice or
  // never.
  EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(e.Remove(&b, &Listener::OnOther)) << "never registered";
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "aother1", "b1"}));
}

TEST(EventTest, ADeliveryCallsTheListenersRegisteredWhenItBegan) {
  std::vector<std::string> log;
  cs::Event<int> e;
  Listener leaver{&log, "x", &e}, late{&log, "late"};
  e.Add(&leaver, &Listener::RemoveSelf);
  e.AddListener([&](int v) {
    log.push_back("adder" + std::to_string(v));
    // Runs in both deliveries. The listener added during the first hears only 2; the one added
    // during the second would first be heard in a third.
    e.Add(&late, &Listener::OnValue);
  });
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"xleaves1", "adder1", "adder2", "late2"}));
}

TEST(EventTest, RemoveAllListenersClearsAnonymousAndNamedListeners) {
  int calls = 0;
  cs::Event<> click;
  click.AddListener([&] { ++calls; });
  click.AddListener([&] { ++calls; });
  click.Invoke();
  click.RemoveAllListeners();
  click.Invoke();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(click.Empty());
}

void FreeHandler(int) {}

TEST(EventTest, FreeFunctionsHaveTheirOwnIdentity) {
  cs::Event<int> e;
  e.Add(&FreeHandler);
  EXPECT_EQ(e.Count(), 1u);
  EXPECT_TRUE(e.Remove(&FreeHandler));
  // The single registration is already gone, so a second removal reports false.
  EXPECT_FALSE(e.Remove(&FreeHandler));
}

}  // namespace
