/*
 * Builds a ring of display items by appending, and moves a selection over it. The nodes are owned
 * by m_nodes, while the links and cursors are plain pointers to them. Stepping and select() change
 * the look of the old item and then of the new one; getLastChoosedData() moves the cursor alone.
 */
#include "game/garage/MyLinkedList.h"

#include "platform/ui/Graphics.h"

namespace game {

void MyLinkedList::AddLast(CustomDataHolder data) {
    // Each node has its own allocation, so growing the vector does not move it and the links stay
    // valid.
    m_nodes.push_back(std::make_unique<Node>());
    Node* node = m_nodes.back().get();
    node->data = std::move(data);
    if (!head) {
        head = node;
        current = head;
    } else {
        while (current->next && current->next != head) current = current->next;
        // Adding B to a lone A gives A.next = B, B.prev = A, B.next = A and A.prev = B, a ring of
        // two.
        current->next = node;
        node->prev = current;
        node->next = head;
        head->prev = node;
    }
    globalCurrent = head;
}

void MyLinkedList::setLook(const CustomDataHolder& data, const engine::Color& color, const engine::Vec3& scale) {
    engine::SceneObject* item = data.currentTransform.get();
    if (!item) return;
    if (auto* image = item->getComponent<engine::UiImage>()) image->color = color;
    item->setLocalScale(scale);
}

void MyLinkedList::changePreviousObject() {
    if (globalCurrent) setLook(globalCurrent->data, kDimmed, kDimmedScale);
}

void MyLinkedList::changeCurrentObject(const CustomDataHolder& data) { setLook(data, kHighlighted, kHighlightedScale); }

CustomDataHolder* MyLinkedList::step(bool forward) {
    if (!globalCurrent) return nullptr;
    changePreviousObject();
    // A single node has no neighbours: the selection stays on it.
    Node* to = forward ? globalCurrent->next : globalCurrent->prev;
    if (!to) to = globalCurrent;
    // Highlighting comes after dimming, so when both fall on the same node it ends up highlighted.
    changeCurrentObject(to->data);
    globalCurrent = to;
    return &to->data;
}

CustomDataHolder* MyLinkedList::moveNext() { return step(true); }
CustomDataHolder* MyLinkedList::movePrevious() { return step(false); }

CustomDataHolder* MyLinkedList::getLastChoosedData(int siblingIndex) {
    if (!head) return nullptr;
    Node* node = head;
    // Round the ring once at most: the same node as stepping the whole way.
    const size_t steps = siblingIndex > 0 ? static_cast<size_t>(siblingIndex) % m_nodes.size() : 0;
    // With 5 nodes, index 7 takes 7 % 5 = 2 steps; zero or a negative index stays on the head. The
    // head test above also keeps the modulus from dividing by zero.
    for (size_t i = 0; i < steps && node->next; ++i) node = node->next;
    globalCurrent = node;
    return &node->data;
}

CustomDataHolder* MyLinkedList::select(Node* node) {
    if (!node) return nullptr;
    changePreviousObject();
    changeCurrentObject(node->data);
    globalCurrent = node;
    return &node->data;
}

MyLinkedList::Node* MyLinkedList::find(const std::function<bool(const CustomDataHolder&)>& match) const {
    for (const auto& node : m_nodes)
        if (match(node->data)) return node.get();
    return nullptr;
}

CustomDataHolder* MyLinkedList::Head() const { return head ? &head->data : nullptr; }

}  // namespace game
