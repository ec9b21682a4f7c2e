#pragma once

#include <list>
#include <memory>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class ActionChain;

// What a flight of a found object knows; the payload of "e_fly_item_start" and
// "e_fly_item_finish".
struct HOGFlyData : Event::UserData {
    // The board item's origin, in screen coordinates.
    ofPoint target;
    // The tapped widget's centre, in screen coordinates.
    ofPoint start;
    Widget* tapped = nullptr;
    Widget* boardItem = nullptr;
    Widget* flying = nullptr;
};

// One flight of a found object to its board item.
class AHOGItemMover {
  public:
    virtual ~AHOGItemMover();
    // Finished at once without a tapped widget or a board item.
    virtual void start(const HOGFlyData& data, Widget* controller);
    // Deletes the flying widget (and its owned children).
    virtual void releaseWidget();
    virtual void update(double dt) = 0;

    bool isFinished() const { return finished_; }
    const HOGFlyData& getData() const { return data_; }

  protected:
    HOGFlyData data_;
    bool finished_ = false;
};

class HOGItemMover : public AHOGItemMover {};

// Swells the object on the spot for 750 ms, then flies it for 1250 ms along a curve through the
// centres of the screen's other quarters into the middle of its board item, shrinking it.
class HOGItemSplineMover : public HOGItemMover {
  public:
    HOGItemSplineMover();
    ~HOGItemSplineMover() override;
    void start(const HOGFlyData& data, Widget* controller) override;
    void update(double dt) override;

    // The start, the way points of the quarters neither end lies in, the end.
    static std::vector<ofPoint> buildPath(const ofPoint& start, const ofPoint& end, const ofRectangle& reference);

  private:
    std::unique_ptr<ActionChain> animation_;
};

// The invisible widget under which found objects fly to the board.
class HOGFlyController : public Widget, public EventListener {
  public:
    ~HOGFlyController() override;

    void refresh() override;
    // Ends every flight without "e_fly_item_finish".
    void deactivate() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;

    void clearMovers();
    const std::list<std::unique_ptr<AHOGItemMover>>& getMovers() const { return movers_; }

  private:
    std::list<std::unique_ptr<AHOGItemMover>> movers_;
};
