#pragma once
// Steps the actions of every running node once a frame. Nodes keep their own
// actions; the manager keeps the list of nodes that have any. A node that goes
// away mid-frame is skipped, never touched. Nodes removed from the tree while the
// manager steps actions (by a callback, a remove-self, ...) are kept alive until
// the update is over, so the node being stepped never dies under its own actions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

class ActionManager {
public:
    void add(Node* node);
    void remove(Node* node);
    void update(float dt);
    bool isUpdating() const { return m_updating; }
    /// Number of the update pass in progress (counts from 1); 0 outside an update.
    uint64_t currentPass() const { return m_updating ? m_pass : 0; }
    size_t nodeCount() const;
    /// Holds a node removed during an update until the update is over.
    void keepUntilUpdated(std::shared_ptr<Node> node) { m_removed.push_back(std::move(node)); }

private:
    std::vector<std::shared_ptr<Node>> m_removed;
    std::vector<Node*> m_nodes;
    bool m_updating = false;
    uint64_t m_pass = 0;
};

}  // namespace engine
