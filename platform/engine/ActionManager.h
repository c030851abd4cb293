#pragma once
// Runs the actions of every node. Actions may be added, stopped or their target removed from inside an action
// (a call step that stops all actions of its own node, removes the node, or starts a new sequence on it):
// entries are marked and swept after the pass, and action and target are retained while the action steps.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions; // each retained; null once removed
        std::size_t ready = 0;        // actions there when the pass began: the ones this pass steps
        bool paused = false;
        bool removed = false;
    };
    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, std::size_t index);
    void sweep();

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<const Node*, Entry*> m_index;
    int m_updating = 0;
    bool m_dirty = false;
};

} // namespace engine
