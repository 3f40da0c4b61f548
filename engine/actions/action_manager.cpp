#include "engine/actions/action_manager.h"

#include "engine/nodes/node.h"

namespace engine {

void ActionManager::add(Node* node) {
    if (node->m_actionSlot < m_nodes.size() && m_nodes[node->m_actionSlot] == node) return;
    node->m_actionSlot = m_nodes.size();
    m_nodes.push_back(node);
}

void ActionManager::remove(Node* node) {
    if (node->m_actionSlot < m_nodes.size() && m_nodes[node->m_actionSlot] == node) m_nodes[node->m_actionSlot] = nullptr;
    node->m_actionSlot = SIZE_MAX;
}

size_t ActionManager::nodeCount() const {
    size_t n = 0;
    for (Node* node : m_nodes) n += node != nullptr;
    return n;
}

void ActionManager::update(float dt) {
    m_updating = true;
    ++m_pass;
    // Walk by index and re-read each slot: callbacks may add nodes or remove them.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i];
        if (!node || !node->isRunning() || node->isPaused()) continue;
        // A node that one of its own actions removes stays alive: see keepUntilUpdated.
        node->stepActions(dt);
    }
    m_updating = false;
    // Let go of the nodes removed during the update (their destructors clear their slots).
    while (!m_removed.empty()) {
        std::vector<std::shared_ptr<Node>> gone;
        gone.swap(m_removed);
        gone.clear();
        if (m_removed.empty()) m_removed.swap(gone);  // keep the capacity
    }
    // Compact: drop vanished nodes and nodes without actions, renumbering the rest.
    size_t out = 0;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i];
        if (!node) continue;
        if (!node->hasActions()) {
            node->m_actionSlot = SIZE_MAX;
            continue;
        }
        node->m_actionSlot = out;
        m_nodes[out++] = node;
    }
    m_nodes.resize(out);
}

}  // namespace engine
