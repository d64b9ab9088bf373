// The command processor: events and hooked handlers, typed command data,
// the read-only rule and the paint lock around a failing command.

#include <functional>
#include <string>
#include <vector>

#include "tests/SrcEdit/Source/EditorFixture.h"

namespace vk::test {
namespace {

// Records what the events and hooks see; can swallow or raise.
struct TCommandSpy {
  std::vector<std::string> Calls;
  TSrcEditorCommand Swallow = ecNone;
  bool HandleBefore = false;
  TCustomSrcEdit* Edit = nullptr;
  THookedCommandEvent Other;

  // Records the command as it arrives and, when it equals Swallow, turns it into ecNone; the first
  // test shows that this skips the hooks and the execution but still reaches OnCommandProcessed,
  // which then sees 0.
  void Process(TObject*, TSrcEditorCommand& command, char&, const TSrcCommandData&) {
    Calls.push_back("process " + IntToStr(command));
    if (command == Swallow) command = ecNone;
  }
  void Processed(TObject*, TSrcEditorCommand& command, char&, const TSrcCommandData&) {
    Calls.push_back("processed " + IntToStr(command));
  }
  // data is the name given at registration and is printed as a C string, so any handler registered
  // with this method needs a non-null name.
  void Hook(TObject*, bool after, bool& handled, TSrcEditorCommand& command, char&, const TSrcCommandData&,
            void* data) {
    Calls.push_back(std::string(after ? "after " : "before ") + static_cast<const char*>(data) + " " +
                    IntToStr(command));
    // Only the before call can mark the command handled; the second test shows this also keeps
    // every after call and the execution from happening.
    if (!after && HandleBefore) handled = true;
  }
  // Leaves, taking another handler with it, while it is being called.
  void Leaving(TObject*, bool, bool&, TSrcEditorCommand&, char&, const TSrcCommandData&, void*) {
    Calls.push_back("leaving");
    // Unregisters itself and then Other while the hooks are being called; Edit and Other must be
    // set first.
    Edit->UnregisterCommandHandler(THookedCommandEvent(this, &TCommandSpy::Leaving));
    Edit->UnregisterCommandHandler(Other);
  }
  void Throw(TObject*) { throw Exception("handler failed"); }
};

class CommandsTest : public EditorTest {
protected:
  // One Process serves both ordinary and user commands, so both kinds show up as "process N".
  void Attach(TCommandSpy& spy) {
    Edit.OnProcessCommand = TProcessCommandEvent(&spy, &TCommandSpy::Process);
    Edit.OnProcessUserCommand = TProcessCommandEvent(&spy, &TCommandSpy::Process);
    Edit.OnCommandProcessed = TProcessCommandEvent(&spy, &TCommandSpy::Processed);
  }
  // Clears the events so the editor keeps no pointer to a spy that lives only as long as its test.
  void Detach() {
    Edit.OnProcessCommand = nullptr;
    Edit.OnProcessUserCommand = nullptr;
    Edit.OnCommandProcessed = nullptr;
  }
};

TEST_F(CommandsTest, SwallowedCommandsStillReachOnCommandProcessed) {
  TCommandSpy spy;
  Attach(spy);
  static char name[] = "h";
  // The name is kept with the handler and handed back to Hook as data, which puts "h" into the
  // before and after records.
  Edit.RegisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook), name);
  spy.Swallow = ecChar;
  Edit.CommandProcessor(ecChar, 'x');
  // ecChar is 511 here; once swallowed it arrives as 0, no hook runs and no character is typed.
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"process 511", "processed 0"}));
  EXPECT_EQ(Lines(), std::vector<std::string>{});

  // A user command is never executed: events and hooks only.
  spy.Calls.clear();
  // ecUserFirst is 1001; it is not swallowed, so both hook calls run between the two events.
  Edit.CommandProcessor(ecUserFirst, 0);
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"process 1001", "before h 1001", "after h 1001", "processed 1001"}));
  Edit.UnregisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook));
  Detach();
}

TEST_F(CommandsTest, HookedHandlersAllRunAndHandledStopsExecution) {
  TCommandSpy spy;
  static char first[] = "1";
  static char second[] = "2";
  Edit.RegisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook), first);
  // A second registration of the same object and method is ignored even with other data, so the
  // handler keeps "1".
  Edit.RegisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook), second);  // kept once, with "1"
  EXPECT_EQ(Edit.GetHookedCommandHandlersCount(), 1);
  TCommandSpy other;
  // The same method on another object counts as a handler of its own.
  Edit.RegisterCommandHandler(THookedCommandEvent(&other, &TCommandSpy::Hook), second);
  spy.HandleBefore = true;
  Edit.CommandProcessor(ecChar, 'x');
  // spy handles the command in its before call, so neither hook gets an after call and the text
  // stays empty.
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"before 1 511"}));
  EXPECT_EQ(other.Calls, (std::vector<std::string>{"before 2 511"}));  // still called
  EXPECT_TRUE(Lines().empty());
  Edit.UnregisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook));
  // Unregistering a handler that is already gone changes nothing and raises nothing.
  Edit.UnregisterCommandHandler(THookedCommandEvent(&spy, &TCommandSpy::Hook));  // no longer there
  Edit.UnregisterCommandHandler(THookedCommandEvent(&other, &TCommandSpy::Hook));
  EXPECT_EQ(Edit.GetHookedCommandHandlersCount(), 0);
}

TEST_F(CommandsTest, HandlersMayUnregisterThemselvesAndOthersWhileCalled) {
  TCommandSpy leaving;
  TCommandSpy removed;
  TCommandSpy last;
  leaving.Edit = &Edit;
  leaving.Other = THookedCommandEvent(&removed, &TCommandSpy::Hook);
  static char name[] = "x";
  // Leaving never reads its data, so a null name is allowed here.
  Edit.RegisterCommandHandler(THookedCommandEvent(&leaving, &TCommandSpy::Leaving), nullptr);
  Edit.RegisterCommandHandler(leaving.Other, name);
  Edit.RegisterCommandHandler(THookedCommandEvent(&last, &TCommandSpy::Hook), name);
  // ecNone is 0, so this is ecUserFirst, which the hooks record as 1001.
  Edit.CommandProcessor(ecNone + ecUserFirst, 0);
  // Leaving was removed during its own before call, so it gets no after call.
  EXPECT_EQ(leaving.Calls, std::vector<std::string>{"leaving"});
  EXPECT_TRUE(removed.Calls.empty());
  EXPECT_EQ(last.Calls, (std::vector<std::string>{"before x 1001", "after x 1001"}));
  // Only last is left, since Leaving removed both itself and removed.
  EXPECT_EQ(Edit.GetHookedCommandHandlersCount(), 1);
  Edit.UnregisterCommandHandler(THookedCommandEvent(&last, &TCommandSpy::Hook));
}

TEST_F(CommandsTest, CommandsWithoutTheirDataAreRefused) {
  SetLines({"abc", "def"});
  // ecGotoXY without a coordinate is refused, and the caret stays at (1,1).
  Edit.CommandProcessor(ecGotoXY, 0);
  EXPECT_EQ(Edit.CaretXY(), (TBufferCoord{1, 1}));
  Edit.CommandProcessor(ecGotoXY, 0, TBufferCoord{3, 2});
  EXPECT_EQ(Edit.CaretXY(), (TBufferCoord{3, 2}));
  Edit.CommandProcessor(ecImeStr, 0);
  // ecImeStr takes only a string: giving it none, or a coordinate, changes nothing.
  Edit.CommandProcessor(ecImeStr, 0, TBufferCoord{1, 1});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
  Edit.CommandProcessor(ecImeStr, 0, std::string("xy"));
  // The caret at (3,2) stands before "f", so "xy" goes between "de" and "f".
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "dexyf"}));
}

TEST_F(CommandsTest, TextChangingCommandsDoNothingOnAReadOnlyEditor) {
  const TSrcEditorCommand edits[] = {ecDeleteLastChar, ecDeleteChar,   ecDeleteWord,     ecDeleteLastWord,
                                     ecDeleteBOL,      ecDeleteEOL,    ecDeleteLine,     ecClearAll,
                                     ecLineBreak,      ecInsertLine,   ecChar,           ecImeStr,
                                     ecUndo,           ecRedo,         ecCut,            ecPaste,
                                     ecBlockIndent,    ecBlockUnindent, ecTab,           ecShiftTab,
                                     ecUpperCase,      ecLowerCase,    ecToggleCase,     ecTitleCase,
                                     ecUpperCaseBlock, ecLowerCaseBlock, ecToggleCaseBlock};
  // These steps leave items on both undo lists, a block and text on the clipboard, so each edit
  // command below would change something if the editor were not read-only.
  SetLines({"  first line", "second line"});
  Edit.CommandProcessor(ecGotoXY, 0, TBufferCoord{5, 1});
  Edit.CommandProcessor(ecChar, 'x');
  Edit.CommandProcessor(ecUndo, 0);  // one item to undo... and one to redo
  Edit.CommandProcessor(ecChar, 'y');
  MemoryClipboard();
  Edit.SetBlockBegin({3, 1});
  Edit.SetBlockEnd({4, 2});
  Edit.CommandProcessor(ecCopy, 0);
  Edit.SetReadOnly(true);
  const std::vector<std::string> text = Lines();
  const int undoItems = Edit.UndoList().ItemCount();
  for (TSrcEditorCommand command : edits) {
    Edit.SetBlockBegin({3, 1});
    Edit.SetBlockEnd({4, 2});
    // The block is set again for each command, and 'z' and "ime" give ecChar and ecImeStr
    // something to insert.
    Edit.CommandProcessor(command, 'z', std::string("ime"));
    EXPECT_EQ(Lines(), text) << command;
    EXPECT_EQ(Edit.UndoList().ItemCount(), undoItems) << command;
  }
  // Moving, selecting, scrolling, bookmarks, modes and copying still work.
  Edit.CommandProcessor(ecEditorTop, 0);
  Edit.CommandProcessor(ecSelRight, 0);
  // From the top, one ecSelRight selects the first blank of "  first line".
  EXPECT_EQ(Edit.SelText(), " ");
  Edit.CommandProcessor(ecCopy, 0);
  EXPECT_EQ(Clipboard().AsText(), " ");
  Edit.CommandProcessor(ecSetMarker3, 0);
  EXPECT_TRUE(Edit.IsBookmark(3));
  Edit.CommandProcessor(ecToggleMode, 0);
  EXPECT_FALSE(Edit.InsertMode());
  Edit.CommandProcessor(ecLineSelect, 0);
  EXPECT_EQ(Edit.SelectionMode(), smLine);
  Edit.CommandProcessor(ecSelectAll, 0);
  EXPECT_TRUE(Edit.SelAvail());
}

TEST_F(CommandsTest, TheCommandReleasesThePaintLockWhenAHandlerRaises) {
  SetLines({"abc"});
  TCommandSpy spy;
  // Raises from OnChange, which runs after ecChar has already changed the text.
  Edit.OnChange = TNotifyEvent(&spy, &TCommandSpy::Throw);
  EXPECT_THROW(Edit.CommandProcessor(ecChar, 'x'), Exception);
  Edit.OnChange = nullptr;
  // The raise leaves neither a paint lock nor an open undo block.
  EXPECT_EQ(Edit.PaintLockCount(), 0);
  EXPECT_EQ(Edit.UndoList().BlockCount(), 0);
  Edit.CommandProcessor(ecChar, 'y');  // the editor goes on
  // The 'x' typed before the raise stays, and 'y' goes after it at the caret.
  EXPECT_EQ(Lines(), std::vector<std::string>{"xyabc"});
}

// Commands at the edges of the text (column 1, an empty text, a window
// narrower than one column) raise nothing and change only what they should.
TEST_F(CommandsTest, CommandsAtTheEdgesOfTheTextRaiseNothing) {
  using Lines_ = std::vector<std::string>;
  // Each case loads Before, runs Steps and expects the lines After.
  struct Case {
    const char* Name;
    Lines_ Before;
    std::function<void()> Steps;
    Lines_ After;
  } cases[] = {
      {"Shift+Tab in column 1 with a tab width of 1", {" ab"},
       [&] {
         Edit.SetTabWidth(1);
         Goto(1, 1);
         Run(ecShiftTab);
       },
       {" ab"}},
      {"typing over a line selection in an empty text", {},
       [&] {
         Run(ecLineSelect);
         // Column 3 lies beyond the empty line, and ecSelLeft leaves the caret at column 2, so
         // typing puts one blank before "x".
         Goto(3, 1);
         Run(ecSelLeft);
         Run(ecChar, 'x');
       },
       {" x"}},
      {"Delete, Backspace, Cut, Enter and Paste there", {},
       [&] {
         // Each command gets a fresh empty text and the same selection; After comes from the last
         // one, ecPaste of the "x\r\n" the loop puts on the clipboard.
         for (TSrcEditorCommand command : {ecDeleteChar, ecDeleteLastChar, ecCut, ecLineBreak, ecPaste}) {
           SetLines({});
           Run(ecLineSelect);
           Goto(3, 1);
           Run(ecSelLeft);
           Run(command);
         }
       },
       {"x"}},
      {"redo of a column paste into an empty text", {},
       [&] {
         SetLines({"ab", "cd"});
         Run(ecColumnSelect);
         // The column block covers the first column of both lines, "a" and "c", which the redo has
         // to paste back as two lines.
         Select({1, 1}, {2, 2});
         Run(ecCopy);
         SetLines({});
         Edit.ClearUndo();
         Run(ecPaste);
         Edit.Undo();
         Edit.Redo();
       },
       {"a", "c"}},
      {"Home and End with word wrap in a window narrower than a column", {"  ab", "cd"},
       [&] {
         SetOption(eoEnhanceHomeKey, true);
         Edit.SetWordWrap(true);
         // A width of 0 is narrower than one column.
         SizeTo(0, 10);
         Goto(4, 1);
         Run(ecLineStart);
         Run(ecLineEnd);
         Run(ecSelLineStart);
       },
       {"  ab", "cd"}},
      {"a column block drawn there with Shift keys back over its anchor, then cut", {"ab "},
       [&] {
         Edit.SetWordWrap(true);
         SizeTo(0, 10);
         Run(ecColumnSelect);
         Goto(2, 1);
         // Left selects "a", right takes the block back to no width at its anchor, left selects
         // "a" again, and the cut leaves "b ".
         for (TSrcEditorCommand command : {ecSelLeft, ecSelRight, ecSelLeft, ecCut}) Run(command);
       },
       {"b "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts with the same clipboard text, its own lines and an empty undo list.
    Clipboard().SetAsText("x\r\n");
    SetLines(c.Before);
    Edit.ClearUndo();
    EXPECT_NO_THROW(c.Steps());
    EXPECT_EQ(c.After, Lines());
    // Wrap, size and selection mode are put back because some cases change them.
    Edit.SetWordWrap(false);
    SizeTo(80, 25);
    Edit.SetSelectionMode(smNormal);
  }
}

TEST_F(CommandsTest, SetMarkerTogglesOnItsLineAndMovesElsewhere) {
  SetLines({"a", "b", "c"});
  // Given a coordinate, ecSetMarker3 acts on that line and not on the caret's.
  Edit.CommandProcessor(ecSetMarker3, 0, TBufferCoord{1, 2});
  int x = 0;
  int y = 0;
  ASSERT_TRUE(Edit.GetBookMark(3, x, y));
  EXPECT_EQ(y, 2);
  Edit.CommandProcessor(ecSetMarker3, 0, TBufferCoord{1, 3});
  ASSERT_TRUE(Edit.GetBookMark(3, x, y));
  EXPECT_EQ(y, 3);
  // A marker set again on its own line is cleared.
  Edit.CommandProcessor(ecSetMarker3, 0, TBufferCoord{1, 3});
  EXPECT_FALSE(Edit.IsBookmark(3));
}

TEST_F(CommandsTest, PageDownMovesByTheWindowOrHalfOfIt) {
  std::vector<std::string> lines(100, "x");
  SetLines(lines);
  // 21 rows: a full page moves 21 lines, a half page 10 (21 halved, rounded down), and a half page
  // one less moves 9.
  SizeTo(80, 21);
  struct TCase {
    std::vector<TSrcEditorOption> Options;
    int Rows;
  };
  for (const TCase& c : {TCase{{}, 21}, TCase{{eoHalfPageScroll}, 10}, TCase{{eoHalfPageScroll, eoScrollByOneLess}, 9}}) {
    TSrcEditorOptions options = Edit.Options();
    // Both options are cleared first, so each case gets only the options it lists.
    options.Exclude(eoHalfPageScroll);
    options.Exclude(eoScrollByOneLess);
    for (TSrcEditorOption option : c.Options) options.Include(option);
    Edit.SetOptions(options);
    Edit.CommandProcessor(ecEditorTop, 0);
    Edit.CommandProcessor(ecPageDown, 0);
    EXPECT_EQ(Edit.CaretY(), 1 + c.Rows);
  }
}

}  // namespace
}  // namespace vk::test
