// The multicast event: call order, identity of (owner, handler) pairs, and raises that see the list as it
// was when they began while handlers change it.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Event;

namespace {

// The free handler writes into whichever log the running test points it at.
std::string* g_log = nullptr;
void FreeHit(int) { *g_log += 'F'; }

// Writes its letter into a shared log, so one string shows who was called in which order.
struct Recorder {
    char letter;
    std::string* log;
    void Hit(int) { *log += letter; }
    void Other(int) { *log += static_cast<char>(letter + ('a' - 'A')); } // same owner, other function
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::string log;
};

TEST_F(EventTest, CallsHandlersInSubscriptionOrderWithTheSameArguments) {
    struct Sum {
        std::vector<int>* seen;
        void Add(int a, int b) { seen->push_back(a * 10 + b); }
    };
    std::vector<int> seen;
    Sum first{&seen}, second{&seen};
    Event<int, int> event;
    event.Subscribe(&first, &Sum::Add);
    event.Subscribe(&second, &Sum::Add);
    event.Raise(4, 2);
    event(1, 3);
    EXPECT_EQ(seen, (std::vector<int>{42, 42, 13, 13}));

    Recorder a{'A', &log}, b{'B', &log}, c{'C', &log};
    Event<int> ordered;
    ordered.Subscribe(&c, &Recorder::Hit);
    ordered.Subscribe(&FreeHit);
    ordered.Subscribe(&a, &Recorder::Hit);
    ordered.Subscribe(&b, &Recorder::Hit);
    ordered.Raise(0);
    EXPECT_EQ(log, "CFAB");
}

TEST_F(EventTest, SamePairSubscribedTwiceIsCalledTwicePerRaise) {
    Recorder a{'A', &log};
    Event<int> event;
    event.Subscribe(&a, &Recorder::Hit);
    event.Subscribe(&FreeHit);
    event.Subscribe(&a, &Recorder::Hit);
    event.Subscribe(&FreeHit);
    EXPECT_EQ(event.Count(), 4u);
    event.Raise(0);
    EXPECT_EQ(log, "AFAF");
}

// Subscriptions and removals written as letters: A = (a, Hit), B = (b, Hit) where b is another object of the
// same class, a = (a, Other), F = the free function. The log of one raise afterwards shows which entry went.
TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualEntryAndNothingElse) {
    struct Case {
        const char* subscribe;
        const char* unsubscribe;
        const char* expected;
    };
    const Case cases[] = {
        {"ABA", "A", "AB"},   // the later A goes, so B is still second
        {"ABAB", "A", "ABB"}, //
        {"AaA", "a", "AA"},   // same owner, other function: a different pair
        {"aAa", "A", "aa"},   //
        {"A", "a", "A"},      // absent pair on a subscribed owner: no change
        {"AB", "", "AB"},     //
        {"A", "B", "A"},      // another owner of the same class: absent
        {"AB", "A", "B"},     // two owners of one class are distinct
        {"BA", "A", "B"},     //
        {"AB", "BB", "A"},    // a second removal of a gone pair changes nothing
        {"FAF", "F", "FA"},   // free functions follow the same rule
        {"AFAF", "FA", "AF"}, //
        {"A", "AA", ""},      //
        {"", "AF", ""},       // removal from a list never used
    };
    for (const Case& c : cases) {
        log.clear();
        Recorder a{'A', &log}, b{'B', &log};
        Event<int> event;
        auto apply = [&](char letter, bool add) {
            switch (letter) {
            case 'A':
                add ? event.Subscribe(&a, &Recorder::Hit) : event.Unsubscribe(&a, &Recorder::Hit);
                break;
            case 'B':
                add ? event.Subscribe(&b, &Recorder::Hit) : event.Unsubscribe(&b, &Recorder::Hit);
                break;
            case 'a':
                add ? event.Subscribe(&a, &Recorder::Other) : event.Unsubscribe(&a, &Recorder::Other);
                break;
            case 'F':
                add ? event.Subscribe(&FreeHit) : event.Unsubscribe(&FreeHit);
                break;
            }
        };
        for (const char* p = c.subscribe; *p; ++p) apply(*p, true);
        for (const char* p = c.unsubscribe; *p; ++p) apply(*p, false);
        event.Raise(0);
        EXPECT_EQ(log, c.expected) << "subscribe " << c.subscribe << ", unsubscribe " << c.unsubscribe;
        EXPECT_EQ(event.Count(), std::string(c.expected).size()) << "subscribe " << c.subscribe;
    }
}

TEST_F(EventTest, RaisingWithNoSubscribersDoesNothing) {
    Event<int> never;
    never.Raise(1);
    EXPECT_EQ(never.Count(), 0u);

    Recorder a{'A', &log};
    Event<int> emptied;
    emptied.Subscribe(&a, &Recorder::Hit);
    emptied.Unsubscribe(&a, &Recorder::Hit);
    emptied.Raise(1);
    emptied.Subscribe(&FreeHit);
    emptied.Clear();
    emptied.Raise(1);
    EXPECT_EQ(log, "");
    EXPECT_EQ(emptied.Count(), 0u);

    Event<> noArgs;
    noArgs.Raise();
    noArgs();
}

// A handler that changes the list while a raise runs: the raise in progress keeps calling the list it began
// with; the change shows from the next raise on.
struct Mutator {
    Event<int>* event;
    std::string* log;
    Recorder* target = nullptr;
    void RemoveSelf(int) {
        *log += 'S';
        event->Unsubscribe(this, &Mutator::RemoveSelf);
    }
    void AddTarget(int) {
        *log += 'M';
        event->Subscribe(target, &Recorder::Hit);
    }
    void RemoveTarget(int) {
        *log += 'R';
        event->Unsubscribe(target, &Recorder::Hit);
    }
    void ClearAll(int) {
        *log += 'C';
        event->Clear();
    }
};

TEST_F(EventTest, HandlerUnsubscribingItselfRunsThisRaiseButNotTheNext) {
    Event<int> event;
    Recorder before{'A', &log}, after{'B', &log};
    Mutator self{&event, &log};
    event.Subscribe(&before, &Recorder::Hit);
    event.Subscribe(&self, &Mutator::RemoveSelf);
    event.Subscribe(&after, &Recorder::Hit);
    event.Raise(0);
    EXPECT_EQ(log, "ASB"); // the entry after it is neither skipped nor called twice
    log.clear();
    event.Raise(0);
    EXPECT_EQ(log, "AB");
}

TEST_F(EventTest, HandlerSubscribingAnotherDuringARaiseReachesItFromTheNextRaise) {
    Event<int> event;
    Recorder added{'N', &log};
    Mutator adder{&event, &log, &added};
    event.Subscribe(&adder, &Mutator::AddTarget);
    event.Raise(0);
    EXPECT_EQ(log, "M");
    log.clear();
    event.Raise(0);
    EXPECT_EQ(log, "MN"); // and the adder added a second N for the raise after
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, HandlerRemovingALaterOneOrClearingStillFinishesTheListItBeganWith) {
    Event<int> event;
    Recorder later{'L', &log};
    Mutator remover{&event, &log, &later};
    event.Subscribe(&remover, &Mutator::RemoveTarget);
    event.Subscribe(&later, &Recorder::Hit);
    event.Raise(0);
    EXPECT_EQ(log, "RL");
    log.clear();
    event.Raise(0);
    EXPECT_EQ(log, "R");

    log.clear();
    Event<int> cleared;
    Mutator clearer{&cleared, &log};
    cleared.Subscribe(&clearer, &Mutator::ClearAll);
    cleared.Subscribe(&later, &Recorder::Hit);
    cleared.Raise(0);
    EXPECT_EQ(log, "CL");
    EXPECT_EQ(cleared.Count(), 0u);
}

// A raise nested inside a handler sees the list as changed by the outer raise so far; each raise keeps its
// own.
TEST_F(EventTest, NestedRaisesEachCallTheirOwnSnapshot) {
    struct Nester {
        Event<int>* event;
        std::string* log;
        Recorder* late;
        void Handle(int depth) {
            *log += static_cast<char>('0' + depth);
            if (depth == 0) {
                event->Subscribe(late, &Recorder::Hit);
                event->Raise(1);
            }
        }
    };
    Event<int> event;
    Recorder late{'L', &log};
    Nester nester{&event, &log, &late};
    event.Subscribe(&nester, &Nester::Handle);
    event.Raise(0);
    EXPECT_EQ(log, "01L"); // inner raise saw L; the outer one did not call it
}

// Many subscribers that each leave during the same raise: every one runs once and the list ends empty.
TEST_F(EventTest, ThousandSubscribersLeavingDuringOneRaise) {
    struct Leaver {
        Event<int>* event;
        int* calls;
        void Handle(int) {
            ++*calls;
            event->Unsubscribe(this, &Leaver::Handle);
        }
    };
    Event<int> event;
    int calls = 0;
    std::vector<Leaver> leavers(1000, Leaver{&event, &calls});
    for (Leaver& l : leavers) event.Subscribe(&l, &Leaver::Handle);
    event.Raise(0);
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(event.Count(), 0u);
    event.Raise(0);
    EXPECT_EQ(calls, 1000);
}

TEST_F(EventTest, AnEventDestroyedByItsOwnHandlerFinishesTheRaise) {
    struct Owner {
        std::unique_ptr<Event<int>>* holder;
        std::string* log;
        void Drop(int) {
            *log += 'D';
            holder->reset();
        }
    };
    auto event = std::make_unique<Event<int>>();
    Owner owner{&event, &log};
    Recorder after{'A', &log};
    event->Subscribe(&owner, &Owner::Drop);
    event->Subscribe(&after, &Recorder::Hit);
    event->Raise(0);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(log, "DA");
}

// Reference parameters reach every handler as the caller's object; value parameters give each handler its own
// copy, so a handler that moves from its argument leaves the next one intact.
TEST_F(EventTest, ReferenceAndValueParameters) {
    struct Taker {
        std::vector<std::string>* got;
        const std::string* seenAddress = nullptr;
        void ByRef(const std::string& s) {
            seenAddress = &s;
            got->push_back(s);
        }
        void ByValue(std::string s) { got->push_back(std::move(s)); }
        void Bump(int& n) { ++n; }
    };
    std::vector<std::string> got;
    Taker first{&got}, second{&got};

    Event<const std::string&> byRef;
    byRef.Subscribe(&first, &Taker::ByRef);
    byRef.Subscribe(&second, &Taker::ByRef);
    const std::string uid = "3f2a";
    byRef.Raise(uid);
    EXPECT_EQ(first.seenAddress, &uid);
    EXPECT_EQ(second.seenAddress, &uid);
    byRef.Raise("temporary");

    Event<std::string> byValue;
    byValue.Subscribe(&first, &Taker::ByValue);
    byValue.Subscribe(&second, &Taker::ByValue);
    byValue.Raise(std::string(64, 'x')); // long enough that a move really empties the source
    byValue(std::string(64, 'y'));
    EXPECT_EQ(got,
              (std::vector<std::string>{"3f2a", "3f2a", "temporary", "temporary", std::string(64, 'x'),
                                        std::string(64, 'x'), std::string(64, 'y'), std::string(64, 'y')}));

    Event<int&> counter;
    counter.Subscribe(&first, &Taker::Bump);
    counter.Subscribe(&second, &Taker::Bump);
    int n = 0;
    counter.Raise(n);
    counter(n);
    EXPECT_EQ(n, 4);
}

// Owner identity goes by the object the handler's class sees: a derived object subscribed with a base handler
// leaves with the same handler named through the derived class; const handlers work too.
TEST_F(EventTest, DerivedOwnersAndConstHandlers) {
    struct Base {
        std::string* log;
        void Hit(int) { *log += 'B'; }
        void Look(int) const { *log += 'K'; }
    };
    struct Pad {
        int pad = 0;
    };
    struct Derived : Pad, Base {}; // the Base part does not start at the object's address
    Derived d;
    d.log = &log;
    Event<int> event;
    event.Subscribe(&d, &Base::Hit);
    event.Subscribe(&d, &Derived::Look);
    event.Raise(0);
    EXPECT_EQ(log, "BK");
    event.Unsubscribe(&d, &Derived::Hit);
    event.Unsubscribe(&d, &Base::Look);
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(EventTest, NullOwnerOrHandlerIsRefusedWithALogLine) {
    engine::Debug::SetEcho(false);
    engine::Debug::Clear();
    Event<int> event;
    Recorder* none = nullptr;
    event.Subscribe(none, &Recorder::Hit);
    Recorder a{'A', &log};
    event.Subscribe(&a, static_cast<void (Recorder::*)(int)>(nullptr));
    event.Subscribe(static_cast<void (*)(int)>(nullptr));
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_EQ(engine::Debug::Lines().size(), 3u);
    event.Raise(0);
    engine::Debug::Clear();
    engine::Debug::SetEcho(true);
}

} // namespace
