// The disk or tyre list of the tuning screen's "TyreAndDisk" page: a column
// of icons, one per catalogue item, that the up and down controls step
// through (wrapping round at both ends). The list glides so that the
// selected icon sits at the centre mark, and the information block shows
// the selected item's icon and name, and either its price (an item to buy)
// or its icon in the slot (an item owned; the buy button reads OWNED). Every step
// fits the selected item to the showroom car at once (the tuning screen's
// disk and tyre events); only owned items are stored for the car. The buy
// button opens the purchase pop-up and, once paid, owns the item for every
// car and stores it for the car being tuned.
//
// The component sits on the list object itself, whose children are exactly
// its entries: an entry's position among its siblings is the disk or tyre
// number that is stored. Entries are laid out top down, 75 units high with
// 10 between them. Heights ("world heights") are compared on screen in
// pixels, so the dead band of the glide is 3 px.
//
// Lifecycle: onCreate finds the information block's parts by child position
// and wires the buy button; start builds the list; each frame the controls
// are read, then the list and the block glide. The list must only run while
// the tuning screen is enabled (it listens to the events raised here).
//
// The list opens on what the car being tuned wears: the entry whose
// template is the car's stored disk (tyre), else the stored number. It does
// so when it is built and each time its page is shown again, so an item
// only looked at (or a car tuned before) is not what it opens on; the list
// then stands at once with that entry on the mark. Where the player left
// the page on an item the car does not own (tried on the showroom copy,
// never stored), the copy is given back what it wears.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/garage/MyLinkedList.h"
#include "game/vehicle/DiskOrTyre.h"
#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class CarDataHolder;
class PopUpScript;

class ChooseDisksAndTyres : public engine::Component {
public:
    using DiskOrTyre = game::DiskOrTyre;

    static constexpr float kEntryHeight = 75.0f;   // (canvas units)
    static constexpr float kEntrySpacing = 10.0f;  // (canvas units) between two entries
    static constexpr float kListWidth = 100.0f;    // (canvas units)
    static constexpr float kEntryScale = 0.7f;     // an entry's scale as it is made
    static constexpr float kDeadBand = 3.0f;       // (px) the list rests this close to the centre mark
    static inline const engine::Color kFaded = engine::Color::rgba8(131, 243, 243, 50);
    static inline const engine::Color kSelected = engine::Color::rgba8(131, 243, 243, 255);
    static inline const engine::Color kBlockIconTint = engine::Color::rgba8(167, 203, 200, 255);

    // --- scene ---
    DiskOrTyre diskOrTyre = DiskOrTyre::Disk;
    engine::Ref<engine::SceneObject> center;  // the mark the selected entry is held at
    std::int32_t momentum = 0;                // (1/s) glide rate
    std::string wheelsExample;                // template path of one entry (a UI object with an image)
    engine::Ref<engine::SceneObject> initializeBlock;  // the information block (optional)
    engine::Ref<engine::SceneObject> blockCenter;      // where the block rests
    engine::Ref<PopUpScript> popUp;
    // The picture at a record's icon path (the content's sprite table); none without it.
    std::function<engine::SpriteRef(std::string_view iconPath)> loadIcon;

    // --- found on creation, by child position of the block ---
    engine::Ref<engine::SceneObject> wheelIconParent;  // child 2: shown only for an owned item
    engine::Ref<engine::UiImage> wheelIcon;            // on child 0 of wheelIconParent
    engine::Ref<engine::UiText> wheelName;             // on child 0 of child 3
    engine::Ref<engine::UiText> wheelPrice;            // on child 0 of child 4
    engine::Ref<engine::SceneObject> priceGameobject;  // child 4: shown only for an item not owned
    engine::Ref<engine::SceneObject> lockGameobject;   // child 5: shown for an item not owned
    engine::Ref<engine::UiButton> buy;                 // on child 6

    // --- working state ---
    MyLinkedList list;
    engine::Ref<engine::SceneObject> currentTransform;  // the selected entry
    std::function<void()> catchInputDelegate;           // getDiskInputs or getTyreInputs
    // The entry shown in the block, which the buy button acts on (a node of list).
    CustomDataHolder* dataHolderRefferenceForBuyButtonListener = nullptr;

    void initDisksorTyre();
    void initBlock(CustomDataHolder& dataHolder);
    void setAndSaveTransform(CustomDataHolder& dataHolder);
    void getDiskInputs();
    void getTyreInputs();
    // Charges for the item shown in the block and, when paid, owns, fits and stores it.
    void buyDiskOrTyre(Enums::Currency currencyType, std::int32_t amount);

    // Selects and shows the entry of what the car being tuned wears.
    void showWorn();

    void onCreate() override;
    void onEnable() override;
    void start() override;
    void update() override;

    // The position of the object among its parent's children (0 without a parent).
    static std::int32_t siblingIndex(const engine::SceneObject& o);

private:
    void readSteps(std::string_view upName, std::string_view downName);
    void stepped(CustomDataHolder* data);
    void fitOnShowroomCar(const CustomDataHolder& data) const;
    void glide();
    // Moves the list at once so that the selected entry sits on the mark.
    void standOnMark();
    void openPurchase();
    // The node of what the car wears (see above), or nullptr on an empty list.
    MyLinkedList::Node* wornNode(const CarDataHolder* car) const;

    const CarDataHolder* m_shownFor = nullptr;  // the car the selection was last made for
};

}  // namespace game
