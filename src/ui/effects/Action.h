#pragma once

#include <memory>
#include <vector>

#include "ui/effects/EffectorWidget.h"

// An effector written in XML as a small script: a tree whose inner nodes run their children side by
// side, one after another or over and over, and whose leaves act on one widget. Binding a target
// on an inner node binds it on every descendant; restart rewinds the whole tree.
//
// A leaf may send a command or an event whose handler destroys the tree's owner, and so the tree,
// in the middle of an update: every node notices that and touches nothing of itself afterwards.
class Action : public EffectorWidget {
  public:
    Action() = default;
    ~Action() override { *alive_ = false; }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

  protected:
    // Cleared by the destructor; a running update holds a copy to notice that the action is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// An action that acts on one part of its target: the widget itself, its colour, or its picture when
// it is an image. A target of another kind leaves the typed target null, so the action only runs
// its time.
template <class T>
class ActionTarget : public Action {
  public:
    void setTarget(Widget* target) override {
        Action::setTarget(target);
        typedTarget_ = dynamic_cast<T*>(target);
    }
    // Null while there is no target, it has gone, or it is of another kind.
    T* getTypedTarget() const { return target_.get() != nullptr ? typedTarget_ : nullptr; }

  private:
    T* typedTarget_ = nullptr;
};

// Runs its children side by side, each with its own delay; the group's own delay holds nothing
// back. Finished when every child is (an empty group is). Owns its children.
class ActionGroup : public Action {
  public:
    using Children = std::vector<std::unique_ptr<Effector>>;

    // Every child element made through the factory by its name and loaded; those that load are
    // appended in document order, the others dropped.
    bool loadXml(TiXmlElement* element) override;

    void update(double& dtMs) override;
    bool isFinished() const override;
    void restart() override;
    void finish() override;
    void setTarget(Widget* target) override;

    // Deletes the current children and takes these.
    virtual void setActions(Children actions);
    // Appends a child, owned; a null child is ignored.
    void add(std::unique_ptr<Effector> action);
    const Children& getChildren() const { return children_; }

  protected:
    // Updates the children with the step.
    virtual void updateChildren(double dtMs);

    Children children_;
    // Changes whenever the children are replaced, so a walk over them notices.
    unsigned generation_ = 0;
};

// Runs its children one after another: the current child gets each step, and the next child starts
// with the step after the one in which the current one finished.
class ActionChain : public ActionGroup {
  public:
    bool loadXml(TiXmlElement* element) override;
    bool isFinished() const override;
    void restart() override;
    void finish() override;
    void setActions(Children actions) override;

    std::size_t getCurrent() const { return current_; }

  protected:
    void updateChildren(double dtMs) override;

    std::size_t current_ = 0;
};

// Runs its child `repeat` times, restarting it each time it finishes; a repeat of 0 or less runs it
// for ever. The child runs once the repeat's own delay has passed.
//
// With a duration above 0 the count no longer ends it: such a repeat plays until its owner stops it.
class ActionRepeat : public Action {
  public:
    // "repeat" (-1); the first child element that the factory knows and that loads becomes the
    // child.
    bool loadXml(TiXmlElement* element) override;

    void update(double& dtMs) override;
    bool isFinished() const override;
    void restart() override;
    // Ends a counted repeat (the count is kept for a later restart) and finishes the child.
    void finish() override;
    void setTarget(Widget* target) override;

    void setChild(std::unique_ptr<Effector> child);
    Effector* getChild() const { return child_.get(); }
    int getRepeat() const { return repeat_; }
    void setRepeat(int repeat) { repeat_ = repeat; }
    int getDone() const { return done_; }

  protected:
    void apply(float value) override;

  private:
    std::unique_ptr<Effector> child_;
    int repeat_ = 1;
    int done_ = 0;
};

// A chain whose first child is action; callers add the others.
std::unique_ptr<ActionChain> makeActionChain(std::unique_ptr<Effector> action);
// A repeat that runs action count times; a count below 1 runs it for ever.
std::unique_ptr<ActionRepeat> makeActionRepeat(std::unique_ptr<Effector> action, int count);

// Binds the widget on an effector that animates widgets; nothing for other effectors.
void bindEffectorTarget(Effector* effector, Widget* target);
