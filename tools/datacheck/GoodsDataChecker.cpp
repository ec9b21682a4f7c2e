/*
 * Checks the shop's data below one data root and returns what it finds as a list of problems.
 * GoodsChecker first reads the languages, the image sets and the offer presets, then the commodity
 * file, and keeps the names it gathers in its fields. The later checks of presets, product
 * pictures, presents, shop items and prices look names up in those fields, so the order of the
 * calls in run matters. The presets take part twice: their discount ids are needed to judge the
 * bonus packs, and the packs are needed to judge the presets. A step that cannot read its file
 * reports or skips it, and the next step still runs.
 */
#include "datacheck/GoodsDataChecker.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "datacheck/CheckSupport.h"
#include "datacheck/ImageSets.h"
#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "shop/Presents.h"
#include "shop/VideoAdManager.h"

namespace datacheck {

namespace {

constexpr char kGoodsFile[] = "shop/commodities.xml";
constexpr char kRegionsFile[] = "price_localization/prices.xml";
constexpr char kPresetsFile[] = "auto_offers_presets.xml";
constexpr char kPicturesFile[] = "inapp.xml";
constexpr char kPresentsFile[] = "present.xml";
// Relative to a folder of "aspect", while the other paths here are relative to the data root.
constexpr char kAdvertsFile[] = "videoads/videoads.json";

// Compared both ways: an entry of the commodity file outside this list is reported, and so is a
// name of this list that the file lacks. A new good therefore has to be added here and in the file
// together.
const std::vector<std::string> kGoods = {"mana", "hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions",
                                         "undo1", "ha_fifty_fifty", "ha_show_group", "ha_show_ele", "key", "luck",
                                         "hog_hint", "bonuspack"};

// Holds the state of one check; the read and check methods pass their results on through the
// fields, not through return values.
class GoodsChecker {
  public:
    // The reader is built from root_ because the parameter root has already been moved from. The
    // settings come from the registered defaults alone, so a price key or product counts as known
    // only if a default is registered for it.
    GoodsChecker(std::string root, const LocalizationHost& host) : root_(std::move(root)), host_(host) {
        reader_ = filesBelow(root_);
        Config::registerDefaults(defaults_, ConfigDeviceInfo{}, [] { return 0; });
    }

    std::vector<Problem> run() {
        readLanguages();
        readImageSets();
        readPresets();
        checkGoodsFile();
        checkPresets();
        checkProductPictures();
        checkPresents();
        checkAdverts();
        checkShopItems();
        checkPriceLocalization();
        // Moves the list out of the checker, so a checker is good for one run.
        return std::move(problems_);
    }

  private:
    void report(const std::string& file, int line, const std::string& message) {
        problems_.push_back({file, line, message});
    }

    // No language at all is reported here because the text checks loop over languages_ and would
    // find nothing to complain about in an empty list.
    void readLanguages() {
        // The qualification is needed: inside the class the plain name finds this method, not the
        // function of the namespace.
        languages_ = datacheck::readLanguages(root_, host_);
        if (languages_.empty()) report("localization", 0, "no language to check the goods' texts in");
    }

    // Each folder directly below "resolution" counts as an image set. The picture checks loop over
    // this list, so without such folders they have nothing to compare.
    void readImageSets() {
        sets_ = sortedFolders(root_ + "/resolution");
    }

    // An attribute that is missing or empty gives one problem, while a key without a text gives
    // one for each language that lacks it: a key absent from two of five languages is reported
    // twice.
    void checkText(const TiXmlElement* element, const char* attribute, const std::string& good) {
        const std::string key = getXmlString(element, attribute);
        if (key.empty()) {
            report(kGoodsFile, element->Row(), "good \"" + good + "\" has no \"" + attribute + "\"");
            return;
        }
        for (const auto& [code, strings] : languages_)
            if (strings.count(key) == 0)
                report(kGoodsFile, element->Row(), "the text \"" + key + "\" of good \"" + good + "\" is missing in " + code);
    }

    // Looks the picture up along the fallback chain of each set, so a picture that only a fallback
    // folder holds still passes. As with texts, an empty name is reported once and an unresolved
    // one once per set.
    void checkPicture(const TiXmlElement* element, const char* attribute, const std::string& good) {
        const std::string name = getXmlString(element, attribute);
        if (name.empty()) {
            report(kGoodsFile, element->Row(), "good \"" + good + "\" has no \"" + attribute + "\"");
            return;
        }
        for (const std::string& set : sets_) {
            if (!findPicture(name, readChain(set, reader_), reader_).found) {
                report(kGoodsFile, element->Row(), "the picture \"" + name + "\" of good \"" + good +
                                                       "\" is missing in the image set " + set);
            }
        }
    }

    // Works in two passes over the file: the first fills listed_, goodElements_ and priceKeys_
    // from the goods, the second judges the bonus packs against them. If the file does not read,
    // these fields and packs_ stay empty, and later steps then report each good or pack that they
    // look up.
    void checkGoodsFile() {
        std::string text;
        TiXmlDocument document;
        // The order of the tests matters: the root element is compared by name only after it is
        // known to exist.
        if (!reader_(kGoodsFile, text) || !parseXmlDocument(&document, text) || document.RootElement() == nullptr ||
            std::string(document.RootElement()->Value()) != "Commodities") {
            report(kGoodsFile, 0, "the commodity file is missing or has no \"Commodities\" element");
            return;
        }
        // Refers to the field, not to a local set, because checkPresents needs the same names
        // later.
        std::set<std::string>& listed = listed_;
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* good = root->FirstChildElement("Commodity"); good != nullptr;
             good = good->NextSiblingElement("Commodity")) {
            const std::string name = getXmlString(good, "name");
            if (std::find(kGoods.begin(), kGoods.end(), name) == kGoods.end()) {
                report(kGoodsFile, good->Row(), "\"" + name + "\" is no good of the shop");
                // An unknown good is left out of listed_ and priceKeys_, so bonus packs, presents
                // and shop items that name it are reported as well.
                continue;
            }
            // A repeated good is reported but still checked in full, and its later entry replaces
            // the earlier one in goodElements_ and priceKeys_. If "key" is listed twice with
            // different prices, the second price is the one shop items fall back to.
            if (!listed.insert(name).second) report(kGoodsFile, good->Row(), "good \"" + name + "\" is listed again");
            goodElements_[name] = good;
            for (const char* key : {"title", "short_desc", "long_desc"}) checkText(good, key, name);
            for (const char* picture : {"icon", "icon_big"}) checkPicture(good, picture, name);
            const std::string price = getXmlString(good, "price");
            priceKeys_[name] = price;
            // An empty price is allowed here, since a good need not be sold on its own;
            // checkShopItemsIn asks for a price once a shop item sells it.
            if (!price.empty() && !defaults_.hasKey(price))
                report(kGoodsFile, good->Row(), "the price key \"" + price + "\" of good \"" + name + "\" is no setting");
        }
        for (const std::string& name : kGoods)
            if (listed.count(name) == 0) report(kGoodsFile, 0, "good \"" + name + "\" is missing");
        // Runs after the goods loop, so a pack may stand before the goods it gives in the file.
        for (const TiXmlElement* pack = root->FirstChildElement("BonusPack"); pack != nullptr;
             pack = pack->NextSiblingElement("BonusPack")) {
            const std::string name = getXmlString(pack, "name");
            if (name.empty()) report(kGoodsFile, pack->Row(), "a bonus pack without a name");
            packs_.insert(name);
            for (const TiXmlElement* item = pack->FirstChildElement("Commodity"); item != nullptr;
                 item = item->NextSiblingElement("Commodity")) {
                const std::string good = getXmlString(item, "name");
                // Only goods listed in this file count as known; a name from kGoods that the file
                // lacks is reported here too.
                if (listed.count(good) == 0)
                    report(kGoodsFile, item->Row(), "bonus pack \"" + name + "\" gives the unknown good \"" + good + "\"");
                // A missing amount reads as 0, which both branches below reject.
                const int amount = getXmlInt(item, "amount", 0);
                // A pack named like a discount offer holds percentages, not quantities. There -25
                // passes as 25 percent off, while 0, 25 and -101 are reported; in an ordinary pack
                // 25 passes and -25 is reported.
                if (discountOffers_.count(name) != 0) {
                    if (amount < -100 || amount >= 0)
                        report(kGoodsFile, item->Row(), "the discount of \"" + good + "\" in offer pack \"" + name +
                                                            "\" is not between -100 and -1");
                    else if (listed.count(good) != 0 && !hasPrice(goodElements_[good]))
                        report(kGoodsFile, item->Row(), "offer pack \"" + name + "\" lowers \"" + good +
                                                            "\", which has no price");
                } else if (amount <= 0) {
                    report(kGoodsFile, item->Row(), "bonus pack \"" + name + "\" gives \"" + good + "\" no positive amount");
                }
            }
        }
    }

    // Whether a good is sold for mana: its price key names a setting.
    bool hasPrice(const TiXmlElement* good) const {
        const std::string price = getXmlString(good, "price");
        return !price.empty() && defaults_.hasKey(price);
    }

    // The offer presets: each has an id, a period and a known bonus type; a discount names its pack
    // (named like the offer), a doubled offer a product of the configuration whose doubled pack
    // ("x2_" and the product's pack) exists.
    void readPresets() {
        // Runs before checkGoodsFile and collects only the ids of discount offers; the rules for
        // the offers wait for checkPresets, when the packs are known.
        std::string text;
        if (!reader_(kPresetsFile, text) || !parseXmlDocument(&presets_, text) || presets_.RootElement() == nullptr) {
            report(kPresetsFile, 0, "the offer presets are missing or do not parse");
            return;
        }
        for (const TiXmlElement* offer = presets_.RootElement()->FirstChildElement("Offer"); offer != nullptr;
             offer = offer->NextSiblingElement("Offer"))
            if (getXmlString(offer, "bonus_type") == "discount") discountOffers_.insert(getXmlString(offer, "id"));
    }

    // Needs packs_ from checkGoodsFile.
    void checkPresets() {
        // Without a root element readPresets has already reported the file, so nothing is added
        // here.
        if (presets_.RootElement() == nullptr) return;
        for (const TiXmlElement* offer = presets_.RootElement()->FirstChildElement("Offer"); offer != nullptr;
             offer = offer->NextSiblingElement("Offer")) {
            const std::string id = getXmlString(offer, "id");
            const std::string type = getXmlString(offer, "bonus_type");
            if (id.empty()) report(kPresetsFile, offer->Row(), "an offer without an id");
            // A missing period reads as 0 and is reported like a zero or negative one.
            if (getXmlInt(offer, "period", 0) <= 0)
                report(kPresetsFile, offer->Row(), "offer \"" + id + "\" has no period");
            if (type == "discount") {
                if (packs_.count(id) == 0)
                    report(kPresetsFile, offer->Row(), "discount offer \"" + id + "\" has no bonus pack of its name");
            } else if (type == "inapp_mana_x2" || type == "inapp_discount_x2") {
                const std::string product = getXmlString(offer, "inapp_info_id");
                // The product's setting holds JSON text, and its "what" names the pack that the
                // product gives. If "what" is "abc", the commodity file must have a bonus pack
                // "x2_abc"; an empty "what" is taken as no product.
                JsonDocument json(defaults_.getString(product));
                const std::string what = json.find("what").asString();
                if (what.empty())
                    report(kPresetsFile, offer->Row(), "offer \"" + id + "\" names no product of the configuration");
                else if (packs_.count("x2_" + what) == 0)
                    report(kPresetsFile, offer->Row(), "offer \"" + id + "\" has no doubled pack \"x2_" + what + "\"");
            } else {
                report(kPresetsFile, offer->Row(), "offer \"" + id + "\" has the unknown bonus type \"" + type + "\"");
            }
        }
    }

    // Every product's picture resolves in every image set.
    void checkProductPictures() {
        std::string text;
        TiXmlDocument document;
        if (!reader_(kPicturesFile, text) || !parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
            report(kPicturesFile, 0, "the product pictures are missing or do not parse");
            return;
        }
        for (const TiXmlElement* product = document.RootElement()->FirstChildElement(); product != nullptr;
             product = product->NextSiblingElement()) {
            // The element's tag is itself the product's key in the configuration, so all children
            // of the root are visited whatever their name.
            const std::string key = product->Value();
            // An unknown product does not end the check of its entry: its picture is still looked
            // up, and both problems can show up together.
            if (defaults_.getString(key).empty())
                report(kPicturesFile, product->Row(), "\"" + key + "\" is no product of the configuration");
            const std::string picture = getXmlText(product->FirstChildElement("icon"));
            if (picture.empty()) {
                report(kPicturesFile, product->Row(), "product \"" + key + "\" has no picture");
                continue;
            }
            for (const std::string& set : sets_)
                if (!findPicture(picture, readChain(set, reader_), reader_).found)
                    report(kPicturesFile, product->Row(),
                           "the picture \"" + picture + "\" of product \"" + key + "\" is missing in the image set " + set);
        }
    }

    // "present.xml" is optional; each present gives a known good in an amount above 0, either on a
    // count of its event or once for its game, and names texts and an icon that exist.
    void checkPresents() {
        std::string text;
        if (!reader_(kPresentsFile, text)) return;
        TiXmlDocument document;
        if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
            report(kPresentsFile, 0, "the presents do not parse");
            return;
        }
        // The presents are judged as the game's own parser returns them; the XML document beside
        // it only supplies line numbers.
        const std::vector<PresentInfo> presents = PresentManager::parse(text);
        const TiXmlElement* element = document.RootElement()->FirstChildElement("present");
        for (const PresentInfo& present : presents) {
            const int line = element != nullptr ? element->Row() : 0;
            const std::string what = "present \"" + present.infoID + "\"";
            if (listed_.count(present.rewards) == 0)
                report(kPresentsFile, line, what + " gives the unknown good \"" + present.rewards + "\"");
            if (present.quantity <= 0) report(kPresentsFile, line, what + " gives no positive quantity");
            // A game id is enough by itself. Without one, both an event and a count are needed: an
            // event with a count of 3 passes, the same event with a count of 0 does not.
            if (present.gameID.empty() && (present.event.empty() || present.openedNumber <= 0))
                report(kPresentsFile, line, what + " has neither a game nor an event with a count above 0");
            for (const std::string* key : {&present.format, &present.name, &present.title}) {
                // An empty text key is accepted, and so is an empty icon below; only names that
                // are given have to exist.
                if (key->empty()) continue;
                for (const auto& [code, strings] : languages_)
                    if (strings.count(*key) == 0)
                        report(kPresentsFile, line, "the text \"" + *key + "\" of " + what + " is missing in " + code);
            }
            if (!present.icon.empty())
                for (const std::string& set : sets_)
                    if (!findPicture(present.icon, readChain(set, reader_), reader_).found)
                        report(kPresentsFile, line, "the icon \"" + present.icon + "\" of " + what +
                                                        " is missing in the image set " + set);
            if (element != nullptr) element = element->NextSiblingElement("present");
        }
    }

    // Each aspect's advert list, where there is one, parses and names layouts of that aspect.
    void checkAdverts() {
        for (const std::string& aspect : sortedFolders(root_ + "/aspect")) {
            const std::string file = "aspect/" + aspect + "/" + kAdvertsFile;
            std::string text;
            // An aspect without an advert list is no problem.
            if (!reader_(file, text)) continue;
            JsonDocument document(text);
            // isNull has to be tested first, because the kind is read through the node's pointer.
            if (document.rootNode().isNull() || document.rootNode().node()->kind != JsonKind::Object) {
                report(file, 0, "the advert list is no JSON object");
                continue;
            }
            for (const VideoAd& advert : VideoAdManager::parse(kAdvertsFile, text)) {
                std::string layout;
                // The file is read only to see that it exists; its content is not used. A layout
                // "ads/a.xml" of the aspect "wide" is looked for as "aspect/wide/ads/a.xml".
                if (advert.layout.empty() || !reader_("aspect/" + aspect + "/" + advert.layout, layout))
                    report(file, 0, "the layout \"" + advert.layout + "\" of advert \"" + advert.name + "\" is missing");
            }
        }
    }

    // Every shop item of every layout sells a listed good that has a price setting.
    void checkShopItems() {
        // With an error code the walk ends on a missing or unreadable folder, where the overloads
        // without one would throw.
        std::error_code error;
        const std::filesystem::path aspects = std::filesystem::path(root_) / "aspect";
        std::vector<std::string> files;
        for (auto it = std::filesystem::recursive_directory_iterator(aspects, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file() && it->path().extension() == ".xml")
                files.push_back(std::filesystem::relative(it->path(), root_).generic_string());
        // The file system gives its entries in no fixed order; sorting keeps the reports in the
        // same order from run to run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string text;
            TiXmlDocument document;
            // The search for the tag in the raw text spares parsing the layouts that have no shop
            // item. A layout that does not parse is passed over without a report.
            if (!reader_(file, text) || text.find("<ShopItem") == std::string::npos || !parseXmlDocument(&document, text))
                continue;
            checkShopItemsIn(file, document.RootElement());
        }
    }

    // Visits the element and then its children, depth first, so shop items are found at any depth
    // and reported in file order. A null element, as from a document without a root, ends it at
    // once.
    void checkShopItemsIn(const std::string& file, const TiXmlElement* element) {
        if (element == nullptr) return;
        if (std::string(element->Value()) == "ShopItem") {
            const std::string good = getXmlString(element, "commodity");
            // priceKeys_ has an entry for each listed good, with an empty string where the good
            // has no price, so a missing entry means an unknown good and not a missing price.
            const auto found = priceKeys_.find(good);
            if (found == priceKeys_.end()) {
                report(file, element->Row(), "the shop item \"" + good + "\" sells no good of the shop");
            } else {
                // The item's own "price" takes precedence over the good's. A good without a price
                // can thus still be sold by an item that names a setting itself.
                const std::string price = getXmlString(element, "price", found->second);
                if (price.empty() || !defaults_.hasKey(price))
                    report(file, element->Row(), "the shop item \"" + good + "\" has no price setting");
            }
        }
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            checkShopItemsIn(file, child);
    }

    void checkPriceLocalization() {
        std::string text;
        TiXmlDocument document;
        if (!reader_(kRegionsFile, text) || !parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
            report(kRegionsFile, 0, "the region list of the prices is missing");
            return;
        }
        const TiXmlElement* root = document.RootElement();
        const std::string fallback = getXmlString(root, "default");
        bool defaultListed = false;
        for (const TiXmlElement* region = root->FirstChildElement("Region"); region != nullptr;
             region = region->NextSiblingElement("Region")) {
            const std::string code = getXmlString(region, "code");
            // Once true it stays true, so the default may be any of the regions, not just the
            // last.
            defaultListed = defaultListed || code == fallback;
            const std::string list = "price_localization/" + getXmlString(region, "folder") + "/prices.xml";
            std::string prices;
            TiXmlDocument listDocument;
            // Stays null if the list does not read, does not parse, has no root or has no "Price",
            // so the one test below covers all four cases.
            const TiXmlElement* first = nullptr;
            if (reader_(list, prices) && parseXmlDocument(&listDocument, prices) && listDocument.RootElement() != nullptr)
                first = listDocument.RootElement()->FirstChildElement("Price");
            if (first == nullptr) report(list, 0, "the prices of region \"" + code + "\" are missing");
        }
        if (!defaultListed) report(kRegionsFile, root->Row(), "the default region \"" + fallback + "\" is not listed");
    }

    std::string root_;
    LocalizationHost host_;
    FileTextReader reader_;
    Config defaults_;
    LanguageTexts languages_;
    std::vector<std::string> sets_;
    // Kept as a field because readPresets and checkPresets both go through it, with checkGoodsFile
    // between them.
    TiXmlDocument presets_;
    // Ids of the discount offers; a bonus pack of the same name is read as percentages.
    std::set<std::string> discountOffers_;
    std::set<std::string> packs_;
    // The elements belong to the document inside checkGoodsFile, so the pointers may be used only
    // until that method returns. What later steps need has to be copied, as priceKeys_ does with
    // the prices.
    std::map<std::string, const TiXmlElement*> goodElements_;
    // Goods that are both in kGoods and in the commodity file.
    std::set<std::string> listed_;
    std::map<std::string, std::string> priceKeys_;
    std::vector<Problem> problems_;
};

}  // namespace

// Each call builds its own checker, so nothing carries over from one root to another.
std::vector<Problem> checkGoodsData(const std::string& root, const LocalizationHost& host) {
    return GoodsChecker(root, host).run();
}

}  // namespace datacheck
