/*
 * Swaps the visibility of three controls and keeps no state itself.
 */
#include "rooms/RoomView.h"

void TurnsGiveWayToBack(engine::Object& leftButton, engine::Object& rightButton, engine::Object& backButton)
{
    leftButton.Hide();
    rightButton.Hide();
    backButton.Show();
}
