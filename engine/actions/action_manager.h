#pragma once
// Steps the actions of every running node once a frame. Nodes keep their own
// actions; the manager keeps the list of nodes that have any. A node that goes
// away mid-frame is skipped, never touched.
#include <cstddef>
#include <vector>

namespace engine {

class Node;

class ActionManager {
public:
    void add(Node* node);
    void remove(Node* node);
    void update(float dt);
    bool isUpdating() const { return m_updating; }
    size_t nodeCount() const;

private:
    std::vector<Node*> m_nodes;
    bool m_updating = false;
};

}  // namespace engine
