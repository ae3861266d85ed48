/*
 * Checks the fake platform that other tests rely on: a World is built, its fakes are called, and
 * the shared journal is then read back or told to raise errors. Every test makes its own World, so
 * entries, failure rules and counters start fresh. The first tests cover entry texts and order
 * matching, the next ones the failure rules, and the last ones the links between fakes, the record
 * lookup and the area query.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/AutomationError.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"
#include "support/World.h"

namespace morvane::fake {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Journal, RecordsEveryCallInOrderWithItsArguments) {
    World world;
    std::int32_t style = 7;
    world.display->Clear();
    world.display->Add(world.MakeLine("L1", 0, 0, 1, 1), style, 2, 0);
    world.application->SetStatusPrompt("Left click");
    world.mouseControl->SetLocateHighlight(false);
    world.commandControl->SetCommand(nullptr);
    world.gapBar->EnableHealButton(true);
    // Making the connector and its store must leave no entries: the list below goes straight from
    // EnableHealButton to AddGap.
    auto store = world.GiveGaps(world.MakeConnector("W1", {0, 0, 1, 0}), {});
    store->AddGap(0.1, -0.25, 0.003, 1e-12);

    // The match is exact in number and order. It also fixes how arguments are written: objects by
    // label, null as Nothing, booleans as True and False, strings in quotes, and 1e-12 in short
    // form.
    EXPECT_THAT(
        world.journal.Texts(),
        ElementsAre("DynamicDisplay.Clear()", "DynamicDisplay.Add(L1, 7, 2, 0)",
                    "EngineApplication.SetStatusPrompt(\"Left click\")",
                    "MouseControl.SetLocateHighlight(False)", "CommandControl.SetCommand(Nothing)",
                    "GapBar.EnableHealButton(True)", "GapStore.AddGap(0.1, -0.25, 0.003, 1e-12)"));
    // The text names the kind of fake, GapStore, while the entry keeps the label of the one called
    // apart from it; GiveGaps forms that label from "W1" and ".gaps".
    EXPECT_EQ(world.journal.Entries().back().object, "W1.gaps");
    EXPECT_THAT(world.journal.Matching("DynamicDisplay."),
                ElementsAre("DynamicDisplay.Clear()", "DynamicDisplay.Add(L1, 7, 2, 0)"));
    // Two of the seven entries start with this prefix.
    EXPECT_EQ(world.journal.CountOf("DynamicDisplay."), 2);
}

TEST(Journal, InOrderAcceptsASubsequenceAndRefusesAnythingElse) {
    World world;
    world.display->Clear();
    world.application->SetStatusPrompt("a");
    world.display->Refresh();

    // Entries in between are skipped, here the status prompt, and a name may be given without its
    // argument list.
    EXPECT_TRUE(world.journal.InOrder({"DynamicDisplay.Clear", "DynamicDisplay.Refresh"}));
    EXPECT_TRUE(world.journal.InOrder({"EngineApplication.SetStatusPrompt(\"a\")"}));

    // Refresh matches the last entry, so nothing is left after it for Clear. The result is kept in
    // a variable because its message is checked too.
    testing::AssertionResult reversed =
        world.journal.InOrder({"DynamicDisplay.Refresh", "DynamicDisplay.Clear"});
    EXPECT_FALSE(reversed);
    // The wanted names have no parentheses, so this text has to come from the recorded entries.
    EXPECT_THAT(reversed.message(), HasSubstr("DynamicDisplay.Clear()"));
    // Clear was called once, and one entry must not satisfy two wanted names.
    EXPECT_FALSE(world.journal.InOrder({"DynamicDisplay.Clear", "DynamicDisplay.Clear"}));
    EXPECT_FALSE(world.journal.InOrder({"Window.Repaint"}));
}

TEST(Failure, RaisesTheNumberAndLeavesTheFakeUnchanged) {
    World world;
    std::int32_t style = 0;
    // One item is on the display before the failure, so a Clear that raised but still emptied the
    // list would show up below.
    world.display->Add(world.MakeLine("L1", 0, 0, 1, 1), style, 0, 0);
    world.journal.FailOn("DynamicDisplay.Clear", 91);

    try {
        world.display->Clear();
        // Reached only when Clear returns normally; without it the checks in the handler would be
        // skipped unnoticed.
        ADD_FAILURE() << "Clear did not raise";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), 91);
        EXPECT_EQ(error.Source(), kFailureSource);
        // The rule was given a number only, so the description has to be derived from 91.
        EXPECT_EQ(error.Description(),
                  platform::DescriptionOf(platform::ErrorNumber::ObjectNotSet));
    }
    EXPECT_EQ(world.display->items.size(), 1u);
    EXPECT_EQ(world.display->clears, 0);
    // A call that raises is still recorded with its full text, and is marked as failed.
    EXPECT_TRUE(world.journal.Entries().back().failed);
    EXPECT_EQ(world.journal.Entries().back().Text(), "DynamicDisplay.Clear()");
}

TEST(Failure, OnCallStrikesOnlyTheNthCallAfterTheRuleWasMade) {
    World world;
    // Comes before the rule and must not count toward it. If it did, the next Refresh would be the
    // second call and would raise too early.
    world.display->Refresh();
    world.journal.FailOn("DynamicDisplay.Refresh", 5).OnCall(2);

    EXPECT_NO_THROW(world.display->Refresh());
    EXPECT_THROW(world.display->Refresh(), platform::AutomationError);
    EXPECT_NO_THROW(world.display->Refresh());
    // Four calls were made and the one that raised did not count: 4 - 1 = 3.
    EXPECT_EQ(world.display->refreshes, 3);
}

TEST(Failure, OfStrikesOnlyTheFakeWithThatLabel) {
    World world;
    auto crossing = world.MakeLineCrossing("L1", 0, 0, 1, 1);
    auto other = world.MakeLineCrossing("L2", 0, 1, 1, 0);
    // Both crossings answer to this call name, so only the label tells them apart.
    world.journal.FailOn("DrawingObject.GetGeometry", 438).Of("L2");

    EXPECT_NO_THROW(platform::late::GetGeometry(crossing));
    try {
        platform::late::GetGeometry(other);
        ADD_FAILURE() << "GetGeometry of L2 did not raise";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), 438);
    }
}

TEST(Failure, EveryRuleCountsItsOwnCalls) {
    World world;
    world.journal.FailOn("Window.Repaint", 6).OnCall(1);
    // This rule must also count the first Repaint, although the other rule makes that one raise 6.
    // The second Repaint is then its call number 2 and raises 9; had it missed the first, it would
    // stand at 1 and stay quiet.
    world.journal.FailOn("Window.Repaint", 9).OnCall(2);

    EXPECT_THROW(world.window->Repaint(), platform::AutomationError);
    try {
        world.window->Repaint();
        ADD_FAILURE() << "the second Repaint did not raise";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Number(), 9);
    }
    world.journal.StopFailing();
    EXPECT_NO_THROW(world.window->Repaint());
}

TEST(World, ActivationsChainReachesEveryEngineObjectAndTheBar) {
    World world;
    GappingSite site = world.Site();
    // The walk starts from what the site hands over and not from World's members, which serve only
    // as the expected ends.
    platform::Ref<platform::Object> host = platform::Use(site.igCommand1).Application();
    auto application =
        platform::As<platform::IEngineApplication>(platform::late::RADApplication(host));
    auto document = application->ActiveDocument();

    EXPECT_TRUE(platform::SameObject(application, world.application));
    EXPECT_TRUE(platform::SameObject(document->ActiveSheet(), world.sheet));
    EXPECT_TRUE(platform::SameObject(document->SelectSet(), world.selection));
    EXPECT_TRUE(platform::SameObject(application->GeometryFactory(), world.factory));
    EXPECT_TRUE(platform::SameObject(application->DynamicDisplay(), world.display));
    EXPECT_NO_THROW(platform::late::Repaint(application->ActiveWindow()));
    // Items count from 1, so Item(1) is the single control World puts in the list.
    auto bar = platform::As<IGapBar>(
        application->RibbonBars()->Item("Gapping")->Controls()->Item(1)->Object());
    EXPECT_TRUE(platform::SameObject(bar, world.gapBar));
    EXPECT_EQ(platform::Use(site.screen).TwipsPerPixelX(), 15.0);

    // Only the lookup by name is cut; the rest of the chain stays linked.
    world.RemoveGapBar();
    EXPECT_THROW(application->RibbonBars()->Item("Gapping"), platform::AutomationError);
}

TEST(World, ADatabaseRecordIsFoundForTheDocumentAndEachConnector) {
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 1, 0});
    auto server = platform::As<platform::IDatabaseServer>(platform::late::DBServer(world.host));
    auto lookup = server->RecordLookup();

    EXPECT_TRUE(platform::SameObject(
        platform::As<platform::IConnectorRecord>(lookup->Query(w1.connector)), w1.record));
    EXPECT_TRUE(
        platform::SameObject(platform::As<platform::IDocumentRecord>(lookup->Query(world.document)),
                             world.documentRecord));
    // The lookup has a record for the connector, but of the other kind, so it is the conversion
    // that has to raise.
    EXPECT_THROW(platform::As<platform::IDocumentRecord>(lookup->Query(w1.connector)),
                 platform::AutomationError);
}

TEST(World, MadeObjectsAreFoundByTheAreaQueryInTheOrderMade) {
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 2, 0});
    auto l1 = world.MakeLineCrossing("L1", 1, -1, 1, 1);
    platform::Ref<platform::IQueryResult> result;
    double xlo = 0;
    double ylo = 0;
    double xhi = 2;
    double yhi = 0.001;
    world.sheet->ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);

    // Stops the test here on null, before the result is dereferenced.
    ASSERT_NE(result, nullptr);
    EXPECT_THAT(result->Objects(), ElementsAre(platform::Ref<platform::Object>(w1.graphic),
                                               platform::Ref<platform::Object>(l1)));
    // The range comes from the line's ends (1, -1) and (1, 1), not from the box that was asked
    // for.
    EXPECT_EQ(l1->range.ylo, -1);
    EXPECT_EQ(l1->range.yhi, 1);

    // `result` still holds the first answer, so the null check below also shows that the query
    // overwrites it.
    world.FindNothingInBox();
    world.sheet->ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);
    EXPECT_EQ(result, nullptr);
}

}  // namespace
}  // namespace morvane::fake
