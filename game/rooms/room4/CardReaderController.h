#pragma once
#include "engine/controller.h"

class ItemController;
class SEController;
class SaveController;

// The card reader in room 4's cabinet. The IC card, selected, opens it; from
// then on every tap shows what it holds: the sphinx tablet, the clue of room
// 6's locker.
class CardReaderController : public engine::Controller {
public:
    engine::Image* cardReader = nullptr;
    engine::Sprite openCabinet;
    ItemController* itemController = nullptr;
    engine::Object* expandSfi = nullptr;

private:
    bool flagInt = false;

public:
    SEController* sEController = nullptr;
    SaveController* saveController = nullptr;

    void Click();
    void Back();

    void OnStart() override;

    static void Describe(engine::Schema<CardReaderController>& s);

private:
    // The same reader on room 4's wall and on the cabinet's close-up.
    engine::Object* wallReaderOpen = nullptr;
    engine::Object* cabinetReaderOpen = nullptr;
};
