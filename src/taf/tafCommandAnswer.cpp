// The TAF answer read element by element, for every view of the taf command
// and for the forecasts the metar command compares its reports with.

#include <functional>
#include <string>

#include "common/Xml.h"
#include "console/Cancel.h"
#include "net/WebData.h"
#include "net/WebPage.h"
#include "taf/tafCommand.h"

namespace tafCommand {

AnswerRead ReadForecasts(const std::string& answer, const std::function<void(const _xmlNode* taf)>& keep) {
    // Only the service's own document holds its forecasts: a web page in its
    // place, or any other XML document, is no answer without a forecast.
    if (!WebPage::OpensWith(answer, WebData::ServiceDocument)) return AnswerRead::Unreadable;
    std::size_t count = 0;
    bool tooManyPeriods = false;
    std::string error;
    const bool read = Xml::StreamText(
        answer, "TAF",
        [&](const _xmlNode* taf) {
            tooManyPeriods = Xml::Children(taf, "forecast").size() > MaxPeriods;
            if (++count > MaxForecasts || tooManyPeriods) return false;
            keep(taf);
            return true;
        },
        error, Cancel::Check);
    if (count > MaxForecasts || tooManyPeriods || error == Xml::TooLargeError) return AnswerRead::TooLarge;
    return read ? AnswerRead::Read : AnswerRead::Unreadable;
}

Xml::Document ReadKeptForecast(const std::string& markup, const std::string& address, std::string& failure) {
    Xml::Document document = Xml::Document::Parse(markup, Cancel::Check);
    if (document.IsOpen()) failure.clear();
    else if (markup.empty() || document.Error() == Xml::TooLargeError)
        failure = WebData::Refused(address, WebData::TooLargeText);
    else failure = WebData::Refused(address);
    return document;
}

}  // namespace tafCommand
