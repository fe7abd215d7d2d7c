// Room 4's card reader: opened by the IC card, then showing the sphinx.
#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

class Room4Test : public GameTest {
public:
    // Expects a game already opened. It presses continue and taps its way down to the reader's
    // close-up, handing where to each step so that a failure points at the calling test line.
    void ToReader(testing_support::Where where = testing_support::Where::current())
    {
        Continue(where);
        Tap("Play/UI/LeftButton", where);
        Tap("Play/Rooms/Room4/Wall/Cabinet", where);
        Tap("Play/Rooms/Room4/CabinetPanel/CardReader", where);
        if (!Shown("Play/Rooms/Room4/CardReaderPanel")) testing_support::FailAt(where, "the card reader did not open");
    }
    std::string ReaderLook() { return At("Play/Rooms/Room4/CardReaderPanel/Picture").image()->GetSprite().Describe(); }
};

TEST_F(Room4Test, TheCardOpensTheReaderAndTheNextTapShowsTheSphinx)
{
    Saved({{"ICcardSave", 1}, {"KnifeSave", 1}});
    Open();
    ToReader();
    // Counted after the way in, so sounds from the taps that led here do not matter. The next tap
    // must add none.
    size_t sounds = backend->Plays().size();
    Tap("Play/Rooms/Room4/CardReaderPanel/Reader");
    EXPECT_EQ(ReaderLook(), "pictures/room4/card_reader_close.svg") << "nothing selected: stays shut";
    EXPECT_EQ(backend->Plays().size(), sounds);

    // Slot 4 holds the IC card. Selecting it is what makes the same tap on the reader work now.
    Tap("Play/UI/ItemBar/Slot4");
    Tap("Play/Rooms/Room4/CardReaderPanel/Reader");
    EXPECT_EQ(ReaderLook(), "pictures/room4/card_reader_open.svg");
    // The saved value goes from 1 (held) to 2 (used), and the selection is dropped with it.
    EXPECT_EQ(store->GetInt("ICcardSave"), 2);
    EXPECT_FALSE(Controller<ItemController>("ItemController").flagICcard);
    EXPECT_FALSE(Shown("Play/Rooms/Room4/Sphinx")) << "the opening tap shows nothing yet";

    Tap("Play/Rooms/Room4/CardReaderPanel/Reader");
    EXPECT_TRUE(Shown("Play/Rooms/Room4/Sphinx"));
    Tap("Play/Rooms/Room4/Sphinx/Close");
    EXPECT_FALSE(Shown("Play/Rooms/Room4/Sphinx"));

    Tap("Play/Rooms/Room4/BackButton");
    EXPECT_TRUE(Shown("Play/Rooms/Room4/CabinetPanel")) << "back to the cabinet first";

    Restart();
    ToReader();
    EXPECT_EQ(ReaderLook(), "pictures/room4/card_reader_open.svg") << "it comes back as the player left it";
    // No card is selected after the restart. The reader is already open, so one tap is enough for
    // the sphinx.
    Tap("Play/Rooms/Room4/CardReaderPanel/Reader");
    EXPECT_TRUE(Shown("Play/Rooms/Room4/Sphinx"));
}

}  // namespace
