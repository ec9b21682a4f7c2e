/*
 * Keeps a queue of statistics queries and hands them to the HTTP client one by one. A record gets
 * its full query when it is queued, update() sends the head once the delay has run out, and the
 * client's callbacks meet in answered(), which drops or keeps that head and sets the next delay.
 * Since answers may come on another thread, lock_ guards the queue, the sending flag, the delay
 * and the closing flag. Between onApplicationClose() and onResume() each added record and each
 * accounted answer also rewrites the save file, which the constructor reads back.
 */
#include "online/StatisticsManager.h"

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

// Loading in the body means the services are in place and the saved records stand ahead of those
// added later.
StatisticsManager::StatisticsManager(StatisticsServices services) : services_(std::move(services)) {
    load();
}

// Queued records carry a plain pointer to this object as their listener, so the client is told to
// let go while the members still exist.
StatisticsManager::~StatisticsManager() {
    if (services_.detach) services_.detach(this);
}

// A service that is not set yields an empty text or 0, so the query keeps its parameters. The
// event, the amount and the extra parameters are joined as they come, so the caller must have
// encoded them: "A" and "1" end the query with "&event=A&amount=1".
std::string StatisticsManager::buildParameters(const std::string& event, const std::string& amount) const {
    const ServerIdentity id = services_.identity ? services_.identity() : ServerIdentity();
    Config* config = services_.config;
    auto number = [config](const char* key) { return std::to_string(config != nullptr ? config->getUInt(key) : 0); };
    std::string query = "?cmd=stat&udid=" + id.udid + "&version=" + id.version + "&platform=" + id.platform +
                        "&store=" + id.store + "&game_type=" + id.gameType + "&game_id=" + id.gameId;
    const std::string language = services_.language ? services_.language() : std::string();
    if (!language.empty()) query += "&lang=" + language;
    const int64_t now = services_.clock ? services_.clock() : 0;
    // This is the time of queuing, not of sending: a record retried or reloaded later keeps it.
    query += "&timestamp=" + std::to_string(static_cast<uint32_t>(now));
    query += "&timezone=" + id.timeZone;
    query += "&mana=" + number("initgame_params_mana");
    query += "&mana_buy=" + number("initgame_params_mana_buy");
    query += "&elements=" + std::to_string(services_.openedElements ? services_.openedElements() : 0);
    query += "&episode=" + urlEncode(services_.episode ? services_.episode() : std::string());
    query += "&session=" + number("social_net_session_number");
    const std::string extra = services_.extraParameters ? services_.extraParameters() : std::string();
    if (!extra.empty()) query += "&" + extra;
    query += "&event=" + event + "&amount=" + amount;
    return query;
}

void StatisticsManager::addEvent(const std::string& event, const std::string& amount) {
    addRecord(event, amount, ofxHttpForm());
}

void StatisticsManager::addRecord(const std::string& event, const std::string& amount, ofxHttpForm record) {
    if (record.method == 0) record.method = 1;
    // The query is built before the lock is taken, so the services it calls do not run under
    // lock_.
    record.action = buildParameters(event, amount);
    record.listener = this;
    bool closing;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A full queue loses one record for the one it gains. With 100 held and a request out,
        // index 1 goes; with none out, index 0 goes.
        if (queue_.size() >= kMaxRecords) {
            // The oldest that is not on its way: the answer of the one in flight removes the head.
            queue_.erase(queue_.begin() + (sending_ && queue_.size() > 1 ? 1 : 0));
        }
        queue_.push_back(std::move(record));
        closing = closing_;
    }
    // save() takes lock_ itself and the mutex is not recursive, so the flag is copied under the
    // lock and the file written after it is released.
    if (closing) save();
}

void StatisticsManager::update(double frameMs) {
    // The frame never waits here. A skipped frame's time is not counted, so the delay runs that
    // much longer.
    std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
    if (!guard.owns_lock()) return;
    // The delay goes on falling below zero while the queue is idle, so a record added after a
    // quiet spell leaves at the next update. With 16 ms frames, 300 ms are used up on the 19th
    // (304 ms).
    delay_ -= frameMs;
    if (sending_ || delay_ > 0 || queue_.empty()) return;
    // Set before the send so that the answer finds it. The send must not deliver its answer on
    // this thread before it returns, because answered() needs the lock held here.
    sending_ = true;
    // Under the lock: the queue's lock comes before the HTTP client's.
    if (services_.send) services_.send(queue_.front());
}

void StatisticsManager::answered(bool accepted) {
    bool closing;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // An answer with no request out is ignored, so a repeated one cannot remove a record that
        // was not sent.
        if (!sending_) return;
        sending_ = false;
        delay_ = accepted ? kNextDelayMs : kRetryDelayMs;
        // The head is still the record that was sent, as addRecord() spares it while sending_ is
        // set. After a refusal it stays and is tried again.
        if (accepted && !queue_.empty()) queue_.pop_front();
        closing = closing_;
    }
    if (closing) save();
}

void StatisticsManager::onResponse(const ofxHttpResponse& response) {
    answered(response.status == 200);
}

void StatisticsManager::onError(const ofxHttpResponse&) {
    answered(false);
}

void StatisticsManager::onApplicationClose() {
    {
        // Set before the closing event is added, so that event and later answers are saved too.
        // The scope ends first because addRecord() takes the same lock.
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
    }
    // The counts are JSON text, whose quotes and braces need encoding before they go into the
    // query as the amount.
    addEvent("STAT_APPLICATION_CLOSE", urlEncode(services_.goodsCounts ? services_.goodsCounts() : std::string("{}")));
    save();
}

void StatisticsManager::onResume() {
    std::lock_guard<std::mutex> guard(lock_);
    closing_ = false;
}

std::vector<ofxHttpForm> StatisticsManager::records() const {
    std::lock_guard<std::mutex> guard(lock_);
    return std::vector<ofxHttpForm>(queue_.begin(), queue_.end());
}

bool StatisticsManager::isSending() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sending_;
}

std::string StatisticsManager::toXml(const std::deque<ofxHttpForm>& records) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Queue");
    // LinkEndChild passes ownership to the parent, so the elements made with new are freed with
    // the document.
    document.LinkEndChild(root);
    for (const ofxHttpForm& record : records) {
        auto* form = new TiXmlElement("Form");
        form->SetAttribute("name", record.name);
        form->SetAttribute("method", record.method);
        auto* ids = new TiXmlElement("IDs");
        for (const std::string& id : record.ids) {
            auto* element = new TiXmlElement("ID");
            element->LinkEndChild(new TiXmlText(id));
            ids->LinkEndChild(element);
        }
        auto* values = new TiXmlElement("Values");
        for (const std::string& value : record.values) {
            auto* element = new TiXmlElement("Val");
            element->LinkEndChild(new TiXmlText(value));
            values->LinkEndChild(element);
        }
        auto* action = new TiXmlElement("Action");
        action->LinkEndChild(new TiXmlText(record.action));
        form->LinkEndChild(ids);
        form->LinkEndChild(values);
        form->LinkEndChild(action);
        root->LinkEndChild(form);
    }
    return printXmlDocument(document);
}

std::deque<ofxHttpForm> StatisticsManager::fromXml(const std::string& text) {
    std::deque<ofxHttpForm> records;
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return records;
    // An element without text reads as an empty string, so an empty value still counts and the two
    // lists keep equal lengths.
    auto textOf = [](const TiXmlElement* element) {
        const char* value = element != nullptr ? element->GetText() : nullptr;
        return std::string(value != nullptr ? value : "");
    };
    for (const TiXmlElement* form = root->FirstChildElement("Form"); form != nullptr;
         form = form->NextSiblingElement("Form")) {
        const TiXmlElement* action = form->FirstChildElement("Action");
        int method = 1;
        // A form that is not a statistics query is not sent again.
        if (action == nullptr || textOf(action).rfind("?cmd=stat", 0) != 0 ||
            form->QueryIntAttribute("method", &method) != TIXML_SUCCESS || (method != 1 && method != 2))
            continue;
        ofxHttpForm record;
        record.method = method;
        const char* name = form->Attribute("name");
        record.name = name != nullptr ? name : "";
        record.action = textOf(action);
        if (const TiXmlElement* ids = form->FirstChildElement("IDs"))
            for (const TiXmlElement* id = ids->FirstChildElement("ID"); id; id = id->NextSiblingElement("ID"))
                record.ids.push_back(textOf(id));
        if (const TiXmlElement* values = form->FirstChildElement("Values"))
            for (const TiXmlElement* v = values->FirstChildElement("Val"); v; v = v->NextSiblingElement("Val"))
                record.values.push_back(textOf(v));
        // IDs and values belong together by position; a form with unequal counts cannot be paired
        // and is dropped.
        if (record.ids.size() != record.values.size()) continue;
        records.push_back(std::move(record));
    }
    return records;
}

bool StatisticsManager::save() {
    std::deque<ofxHttpForm> copy;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The copy keeps the XML work and the file access out of the lock. It includes a head
        // still in flight, which is therefore sent again if the program ends before its answer.
        copy = queue_;
    }
    const std::string text = toXml(copy);
    if (!services_.writeFile || services_.filePath.empty()) return false;
    if (services_.writeFile(services_.filePath, text)) return true;
    ofLog(OF_LOG_WARNING, "the statistics queue cannot be saved to %s", services_.filePath.c_str());
    return false;
}

void StatisticsManager::load() {
    std::string text;
    // Without a readable file the queue simply starts empty.
    if (!services_.readFile || services_.filePath.empty() || !services_.readFile(services_.filePath, text)) return;
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error() || document.RootElement() == nullptr) {
        // Kept aside rather than overwritten by the next save.
        const std::string aside = services_.setAside ? services_.setAside(services_.filePath) : std::string();
        ofLog(OF_LOG_WARNING, "the statistics queue %s is damaged; %s, its records are not sent",
              services_.filePath.c_str(), aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
        return;
    }
    std::deque<ofxHttpForm> loaded = fromXml(text);
    std::lock_guard<std::mutex> guard(lock_);
    for (ofxHttpForm& record : loaded) {
        // The file does not hold the listener, so each record is tied to this object again.
        record.listener = this;
        queue_.push_back(std::move(record));
    }
}
