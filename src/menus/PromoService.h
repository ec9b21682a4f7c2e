#pragma once

#include <string>

// The catalogue of the maker's other games and the cross promotion.
class PromoService {
  public:
    virtual ~PromoService() = default;
    virtual void loadUniverse() = 0;
    virtual void downloadUniverseImages() = 0;
    virtual bool isPromoAfterReactionDue() = 0;
    virtual void showPromoAfterReaction() = 0;
    virtual void reportCrossPromoStat(const std::string& statistic, int titleIndex) = 0;
};

// A widget that stands for one of the maker's other titles ("promo_widget" on a screen).
class PromoLinkSource {
  public:
    virtual ~PromoLinkSource() = default;
    virtual int getSiblingTitleIndex() const = 0;
    virtual std::string getStoreLink() const = 0;
};
