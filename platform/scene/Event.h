// A class-wide event: handlers subscribe and unsubscribe by id; raising calls
// every handler subscribed when the raise began, in subscription order.
// Handlers may subscribe or unsubscribe while the event is being raised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler handler) {
        const int id = ++m_nextId;
        m_handlers.push_back({id, std::move(handler)});
        return id;
    }

    bool unsubscribe(int id) {
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (it->id == id) {
                m_handlers.erase(it);
                return true;
            }
        }
        return false;
    }

    bool hasSubscribers() const { return !m_handlers.empty(); }
    size_t subscriberCount() const { return m_handlers.size(); }

    void raise(Args... args) {
        const std::vector<Entry> snapshot = m_handlers;
        for (const Entry& e : snapshot) {
            if (isSubscribed(e.id)) e.handler(args...);
        }
    }

    void clear() { m_handlers.clear(); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    bool isSubscribed(int id) const {
        for (const Entry& e : m_handlers) {
            if (e.id == id) return true;
        }
        return false;
    }
    std::vector<Entry> m_handlers;
    int m_nextId = 0;
};

}  // namespace engine
