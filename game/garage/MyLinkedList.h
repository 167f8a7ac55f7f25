// A circular doubly linked list with a selection cursor, over the display
// items of a ring (the disk and tyre chooser's icons): stepping next or
// previous dims the item that was selected and highlights the new one.
//
// From two nodes on the list is a closed ring both ways. A list of one node
// has no ring: stepping leaves the selection on that node. Stepping an empty
// list answers nullptr.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/vehicle/Wheels.h"
#include "platform/math/Types.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

// The payload of a node: the display item and the record it stands for.
struct CustomDataHolder {
    engine::Ref<engine::SceneObject> currentTransform;  // a UI object with an image
    std::shared_ptr<Wheel> currentDiskTyreInfo;         // the disk or tyre record
};

class MyLinkedList {
public:
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        CustomDataHolder data;
    };

    // The looks of an item: the selected one, and the others.
    static inline const engine::Color kHighlighted = engine::Color::rgba8(131, 243, 243, 255);
    static inline const engine::Color kDimmed = engine::Color::rgba8(131, 243, 243, 50);
    static inline const engine::Vec3 kHighlightedScale{1.0f};
    static inline const engine::Vec3 kDimmedScale{0.8f};

    Node* head = nullptr;
    Node* globalCurrent = nullptr;  // the selected node
    Node* current = nullptr;        // the node appends start walking from

    // Appends after the last node and closes the ring; the selection goes back to the head.
    void AddLast(CustomDataHolder data);
    // Dims the selected item, selects the next (previous) node, highlights it and returns its payload.
    CustomDataHolder* moveNext();
    CustomDataHolder* movePrevious();
    // Selects the node siblingIndex steps after the head (round the ring) without changing any look.
    CustomDataHolder* getLastChoosedData(int siblingIndex);
    // Dims the selected item, selects the node (one of this list's) and highlights it; nullptr for none.
    CustomDataHolder* select(Node* node);
    // The first node from the head whose payload matches, or nullptr.
    Node* find(const std::function<bool(const CustomDataHolder&)>& match) const;
    // The head's payload, or nullptr on an empty list.
    CustomDataHolder* Head() const;
    // Highlights the item of data.
    static void changeCurrentObject(const CustomDataHolder& data);
    // Dims the selected item.
    void changePreviousObject();

    size_t count() const { return m_nodes.size(); }

private:
    static void setLook(const CustomDataHolder& data, const engine::Color& color, const engine::Vec3& scale);
    CustomDataHolder* step(bool forward);
    std::vector<std::unique_ptr<Node>> m_nodes;  // owns the nodes; the links above point into it
};

}  // namespace game
