/*
 * Builds a column of catalogue entries, keeps one of them selected, and carries that selection to
 * the information block, the showroom car and the record of the car being tuned. start picks the
 * input reader and fills the list; from then on update turns control presses into list moves,
 * which go through stepped, and then glides the column. A purchase runs from the buy button
 * through the pop-up's callback into buyDiskOrTyre, which acts on whichever entry the block shows
 * at that moment. The block's data pointer refers into a node of list, so it must not outlive a
 * rebuild.
 */
#include "game/garage/ChooseDisksAndTyres.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/RealTimeVehicleModification.h"
#include "game/hud/PopUpScript.h"
#include "game/services/SoundEffects.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace game {

namespace {
// A UI object's pivot on screen (px, y down); a plain object's world x, y.
engine::Vec2 screenPoint(const engine::SceneObject& o) {
    if (const auto* rt = o.getComponent<engine::RectTransform>()) return rt->pivotOnScreen();
    return engine::Vec2(o.worldPosition());
}

// Moves a UI object by a screen offset (px, y down).
void moveOnScreen(engine::SceneObject& o, engine::Vec2 byPixels) {
    if (auto* rt = o.getComponent<engine::RectTransform>()) {
        rt->moveOnScreen(byPixels);
    } else {
        o.setLocalPosition(o.localPosition() + engine::Vec3(byPixels.x, -byPixels.y, 0.0f));
    }
}

// Goes through alive(), so asking for the car never builds a detached manager. The result is null
// without a registered garage or a chosen car, and callers then skip storing.
CarDataHolder* carBeingTuned() {
    MainMenuManager* hub = MainMenuManager::alive();
    return hub ? hub->currentCustomizableCarDataHolder : nullptr;
}

// Null passes straight through, so lookups can be nested, as in childAt(childAt(block, 3), 0),
// without a test at each level.
engine::SceneObject* childAt(engine::SceneObject* o, size_t index) { return o ? o->child(index) : nullptr; }

template <typename T>
T* componentOf(engine::SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

void clickSound() { SoundEffects::play(&SoundEffects::buttonClick2); }
}  // namespace

// Finds the object by comparing addresses along the parent's children. The result is stored as the
// car's disk or tyre number, so adding another child ahead of the entries would shift what stored
// numbers mean.
std::int32_t ChooseDisksAndTyres::siblingIndex(const engine::SceneObject& o) {
    const engine::SceneObject* parent = o.parent();
    if (!parent) return 0;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i) == &o) return static_cast<std::int32_t>(i);
    }
    return 0;
}

// Without a block everything found here stays empty and the buy button is not wired. The other
// methods therefore test each of these references before use.
void ChooseDisksAndTyres::onCreate() {
    engine::SceneObject* block = initializeBlock.get();
    if (!block) return;
    wheelIconParent = childAt(block, 2);
    wheelIcon = componentOf<engine::UiImage>(childAt(wheelIconParent.get(), 0));
    wheelName = componentOf<engine::UiText>(childAt(childAt(block, 3), 0));
    priceGameobject = childAt(block, 4);
    wheelPrice = componentOf<engine::UiText>(childAt(priceGameobject.get(), 0));
    lockGameobject = childAt(block, 5);
    buy = componentOf<engine::UiButton>(childAt(block, 6));
    if (engine::UiButton* b = buy.get()) b->onClick.subscribe([this] { openPurchase(); });
}

// Needs a shown record and a pop-up, otherwise only the click is heard. Nothing is charged here:
// the request describes the item, and payment waits for the pop-up's callback.
void ChooseDisksAndTyres::openPurchase() {
    clickSound();
    const CustomDataHolder* shown = dataHolderRefferenceForBuyButtonListener;
    PopUpScript* pop = popUp.get();
    if (!shown || !shown->currentDiskTyreInfo || !pop) return;
    const Wheel& record = *shown->currentDiskTyreInfo;
    PopUpInitComponents request;
    if (const engine::SceneObject* entry = shown->currentTransform.get()) {
        if (const auto* image = entry->getComponent<engine::UiImage>()) request.mainSprite = image->sprite;
    }
    request.headerText = record.Name;
    request.currencyType = static_cast<std::int32_t>(record.currencyType);
    request.amount = record.Price;
    // The price is read when the pop-up confirms, from the item shown then.
    pop->CallPopUp(request, [this] {
        const CustomDataHolder* now = dataHolderRefferenceForBuyButtonListener;
        if (!now || !now->currentDiskTyreInfo) return;
        buyDiskOrTyre(now->currentDiskTyreInfo->currencyType, now->currentDiskTyreInfo->Price);
    });
}

// The reader is chosen once, from diskOrTyre as it is now. Changing diskOrTyre afterwards would
// leave the controls of one kind driving a list of the other.
void ChooseDisksAndTyres::start() {
    if (diskOrTyre == DiskOrTyre::Tyre) {
        catchInputDelegate = [this] { getTyreInputs(); };
    } else {
        catchInputDelegate = [this] { getDiskInputs(); };
    }
    initDisksorTyre();
}

void ChooseDisksAndTyres::initDisksorTyre() {
    const std::optional<WheelMap> map = Wheels::Instance().getDiskorWheel(diskOrTyre);
    if (!map) return;
    const size_t n = map->size();
    if (auto* rt = object().getComponent<engine::RectTransform>()) {
        // For 4 records the height is 4 × 75 + 4 × 10 = 340. The entry centres below then run from
        // 42.5 to 297.5, equally far from both ends.
        rt->sizeDelta = {kListWidth, static_cast<float>(n) * kEntryHeight + static_cast<float>(n) * kEntrySpacing};
    }
    // The list and the pointer into it are reset together, so that the buy button cannot reach a
    // node of the list being replaced.
    list = MyLinkedList{};
    dataHolderRefferenceForBuyButtonListener = nullptr;
    engine::Engine* engine = object().scene() ? &object().scene()->engine() : nullptr;
    size_t k = 0;
    for (const auto& [name, record] : *map) {
        engine::SceneObject* entry = engine && !wheelsExample.empty() ? engine->instantiate(wheelsExample, &object())
                                                                       : nullptr;
        // k is not advanced for an entry that could not be made, so the column closes up and shows
        // no gap.
        if (!entry) continue;
        entry->setLocalScale(engine::Vec3(kEntryScale));
        if (auto* rt = entry->getComponent<engine::RectTransform>()) {
            // Top down, one entry every 85 units.
            rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0.0f, (static_cast<float>(k) + 0.5f) * (kEntryHeight + kEntrySpacing)};
        }
        if (auto* image = entry->getComponent<engine::UiImage>()) {
            image->sprite = loadIcon ? loadIcon(record->iconPath) : nullptr;
            image->color = kFaded;
        }
        list.AddLast(CustomDataHolder{entry, record});
        ++k;
    }
    const CarDataHolder* car = carBeingTuned();
    MyLinkedList::Node* worn = wornNode(car);
    CustomDataHolder* data = worn ? &worn->data : nullptr;
    if (!data) return;
    // No fitting event is raised on this path, as the entry is chosen to match what the car
    // already wears. standOnMark comes last because it measures from currentTransform.
    list.globalCurrent = worn;
    m_shownFor = car;
    currentTransform = data->currentTransform;
    initBlock(*data);
    MyLinkedList::changeCurrentObject(*data);
    standOnMark();
}

MyLinkedList::Node* ChooseDisksAndTyres::wornNode(const CarDataHolder* car) const {
    // This also keeps the remainder taken further down from dividing by zero.
    if (list.count() == 0) return nullptr;
    if (car) {
        const std::string path =
            diskOrTyre == DiskOrTyre::Tyre ? car->getSelectedCarTyrePath() : car->getSelectedCarDiskPath();
        MyLinkedList::Node* byPath = list.find([&path](const CustomDataHolder& d) {
            return d.currentDiskTyreInfo && d.currentDiskTyreInfo->wheelObjectPath == path;
        });
        if (byPath) return byPath;
    }
    // No entry for the stored template (none stored, or a damaged store): the stored number decides.
    // A number past the end counts on round the ring, as stepping would.
    const std::int32_t number = car ? car->getAlreadySelectedCarDiskTyreSiblingIndex(diskOrTyre) : 0;
    // With 5 entries a stored 7 gives 7 % 5 = 2. Zero and negative numbers give the first entry,
    // and testing the sign first keeps a negative number from becoming a huge unsigned one.
    const auto index = static_cast<std::int32_t>(number > 0 ? static_cast<size_t>(number) % list.count() : 0);
    return list.find([index](const CustomDataHolder& d) {
        const engine::SceneObject* entry = d.currentTransform.get();
        return entry && siblingIndex(*entry) == index;
    });
}

void ChooseDisksAndTyres::onEnable() {
    // Shown again after start built the list: back on what the car wears.
    if (list.count() > 0) showWorn();
}

void ChooseDisksAndTyres::showWorn() {
    const CarDataHolder* car = carBeingTuned();
    MyLinkedList::Node* worn = wornNode(car);
    if (!worn) return;
    // Read before list.select changes the selection, since the test below compares the entry the
    // player left with the one worn.
    MyLinkedList::Node* shown = list.globalCurrent;
    // The same car left on an item it does not own: that one is only on the showroom copy.
    const bool triedOn = car == m_shownFor && shown && shown != worn && shown->data.currentDiskTyreInfo &&
                         !shown->data.currentDiskTyreInfo->IsBuyed();
    CustomDataHolder* data = list.select(worn);
    m_shownFor = car;
    currentTransform = data->currentTransform;
    initBlock(*data);
    // Must follow the test above, which is false when the car has changed since the last
    // selection: the item tried on then belonged to the earlier car, so nothing has to be given
    // back.
    if (triedOn) fitOnShowroomCar(*data);
    standOnMark();
}

void ChooseDisksAndTyres::standOnMark() {
    const engine::SceneObject* selected = currentTransform.get();
    const engine::SceneObject* mark = center.get();
    if (!selected || !mark) return;
    // Covers the whole distance in one move, without the glide's dead band. With the mark at y 300
    // and the entry at y 470 the list moves by -170, and its entries move with it.
    moveOnScreen(object(), {0.0f, screenPoint(*mark).y - screenPoint(*selected).y});
}

// Shows one entry in the block and makes it the target of the buy button. The target is set before
// the record is checked, so an entry without a record leaves the old texts standing, and the
// purchase methods test for the record themselves.
void ChooseDisksAndTyres::initBlock(CustomDataHolder& dataHolder) {
    dataHolderRefferenceForBuyButtonListener = &dataHolder;
    if (engine::SceneObject* block = initializeBlock.get()) {
        if (auto* rt = block->getComponent<engine::RectTransform>()) {
            // Only x is put back to 0. From there glide eases the block to blockCenter, so each
            // change of item makes it slide in again.
            rt->anchoredPosition.x = 0.0f;
        } else {
            block->setLocalPosition({0.0f, block->localPosition().y, 0.0f});
        }
    }
    const Wheel* record = dataHolder.currentDiskTyreInfo.get();
    if (!record) return;
    if (engine::UiImage* icon = wheelIcon.get()) {
        const engine::SceneObject* entry = dataHolder.currentTransform.get();
        const auto* image = entry ? entry->getComponent<engine::UiImage>() : nullptr;
        icon->sprite = image ? image->sprite : nullptr;
        icon->color = kBlockIconTint;
    }
    if (engine::UiText* t = wheelName.get()) t->setText(record->Name);
    if (engine::UiText* t = wheelPrice.get()) t->setText(std::to_string(record->Price));
    // Ownership alone drives these four switches. buyDiskOrTyre sets the same owned state by hand
    // at its end, so a change here has to be made there too.
    const bool owned = record->IsBuyed();
    if (engine::SceneObject* o = priceGameobject.get()) o->setActive(!owned);
    if (engine::SceneObject* o = wheelIconParent.get()) o->setActive(owned);
    if (engine::SceneObject* o = lockGameobject.get()) o->setActive(!owned);
    if (engine::UiButton* b = buy.get()) b->interactable = !owned;
}

void ChooseDisksAndTyres::setAndSaveTransform(CustomDataHolder& dataHolder) {
    initBlock(dataHolder);
    currentTransform = dataHolder.currentTransform;
    const engine::SceneObject* entry = currentTransform.get();
    CarDataHolder* car = carBeingTuned();
    // An item that is only being tried on leaves the car's stored number untouched.
    if (entry && car && dataHolder.currentDiskTyreInfo && dataHolder.currentDiskTyreInfo->IsBuyed()) {
        car->setAlreadySelectedCarDiskTyreSiblingIndex(siblingIndex(*entry), diskOrTyre);
    }
}

void ChooseDisksAndTyres::getDiskInputs() { readSteps("DiskMoveUp", "DiskMoveDown"); }
void ChooseDisksAndTyres::getTyreInputs() { readSteps("TyreMoveUp", "TyreMoveDown"); }

// The two tests are independent: if both controls report a press in one frame, both steps are
// taken, up first.
void ChooseDisksAndTyres::readSteps(std::string_view upName, std::string_view downName) {
    if (InputManager::getSingleTouchBool(upName)) {
        clickSound();
        stepped(list.movePrevious());
    }
    if (InputManager::getSingleTouchBool(downName)) {
        clickSound();
        stepped(list.moveNext());
    }
}

void ChooseDisksAndTyres::stepped(CustomDataHolder* data) {
    if (!data) return;
    setAndSaveTransform(*data);
    fitOnShowroomCar(*data);
}

// Ownership is not checked, which is what lets an unowned item be tried on. The events take the
// concrete type, so a record whose type does not match diskOrTyre raises nothing.
void ChooseDisksAndTyres::fitOnShowroomCar(const CustomDataHolder& data) const {
    if (diskOrTyre == DiskOrTyre::Tyre) {
        if (auto tyre = std::dynamic_pointer_cast<Tyres>(data.currentDiskTyreInfo)) {
            RealTimeVehicleModification::setTyreDelegate.raise(*tyre);
        }
    } else if (auto disk = std::dynamic_pointer_cast<Disks>(data.currentDiskTyreInfo)) {
        RealTimeVehicleModification::setDiskDelegate.raise(*disk);
    }
}

void ChooseDisksAndTyres::update() {
    // Input is read first, so a step taken in this frame already starts the glide in it.
    if (catchInputDelegate) catchInputDelegate();
    glide();
}

void ChooseDisksAndTyres::glide() {
    // The share of the remaining distance covered in this frame. With momentum 10 and a 0.02 s
    // frame it is 0.2, so a gap of 100 px shrinks to 80, then 64. The clamp stops a long frame
    // from overshooting; a momentum of 0 keeps everything still.
    const float t = std::clamp(engine::Time::deltaTime() * static_cast<float>(momentum), 0.0f, 1.0f);
    const engine::SceneObject* selected = currentTransform.get();
    const engine::SceneObject* mark = center.get();
    if (selected && mark) {
        const float a = screenPoint(*selected).y - screenPoint(*mark).y;
        if (a >= kDeadBand || a <= -kDeadBand) moveOnScreen(object(), {0.0f, -a * t});
    }
    engine::SceneObject* block = initializeBlock.get();
    const engine::SceneObject* rest = blockCenter.get();
    // The block moves on both axes and has no dead band.
    if (block && rest) moveOnScreen(*block, (screenPoint(*rest) - screenPoint(*block)) * t);
}

void ChooseDisksAndTyres::buyDiskOrTyre(Enums::Currency currencyType, std::int32_t amount) {
    CustomDataHolder* shown = dataHolderRefferenceForBuyButtonListener;
    if (!shown || !shown->currentDiskTyreInfo) return;
    Wheel& record = *shown->currentDiskTyreInfo;
    // A second confirmation of the same purchase (the buy pressed twice
    // before the pop-up closed) finds the item owned and charges nothing.
    if (record.IsBuyed()) return;
    PlayerModel& player = PlayerModel::instance();
    // Every currency other than Diamond is taken from the money balance.
    const bool paid = currencyType == Enums::Currency::Diamond ? player.spendDiamond(amount) : player.spendMoney(amount);
    if (!paid) {
        MainMenuManager* hub = MainMenuManager::alive();
        if (engine::SceneObject* failed = hub ? hub->failedToBuyPopup.get() : nullptr) failed->setActive(true);
        // Leaves before anything is owned, fitted or stored, so a refused payment changes nothing
        // on the item or the car.
        return;
    }
    record.setIsBuyed(true);
    clickSound();
    fitOnShowroomCar(*shown);
    CarDataHolder* car = carBeingTuned();
    // Without a car being tuned the item is still owned; only the storing is skipped.
    if (car) {
        if (diskOrTyre == DiskOrTyre::Tyre) {
            car->setSelectedCarTyrePath(record.wheelObjectPath);
        } else {
            car->setSelectedCarDiskPath(record.wheelObjectPath);
        }
        // Wherever this class changes the selection it sets currentTransform and the block's entry
        // together, so this index belongs to the item just bought. Keep the two in step.
        if (const engine::SceneObject* entry = currentTransform.get()) {
            car->setAlreadySelectedCarDiskTyreSiblingIndex(siblingIndex(*entry), diskOrTyre);
        }
    }
    // Written out here instead of calling initBlock, which would throw the block back to x 0 and
    // make it slide in again.
    if (engine::SceneObject* o = lockGameobject.get()) o->setActive(false);
    if (engine::SceneObject* o = priceGameobject.get()) o->setActive(false);
    if (engine::UiButton* b = buy.get()) b->interactable = false;
    if (engine::SceneObject* o = wheelIconParent.get()) o->setActive(true);
}

}  // namespace game
