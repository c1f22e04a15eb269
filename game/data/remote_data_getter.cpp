// remote_data_getter.cpp: one routine per request on the surviving singleton object.
#include "game/data/remote_data_getter.hpp"

#include <utility>

namespace inkworm {

void RemoteDataGetter::Get(const std::string& url, std::int32_t requestId,
                           AnswerReceiver answerResiver) {
    StartRoutine(WaitForRequest(engine::WebRequest::Get(url), requestId, std::move(answerResiver)));
}

void RemoteDataGetter::PostJson(const std::string& url, std::string jsonBody,
                                std::int32_t requestId, AnswerReceiver answerResiver) {
    StartRoutine(WaitForRequest(engine::WebRequest::PostJson(url, std::move(jsonBody)), requestId,
                                std::move(answerResiver)));
}

engine::Routine RemoteDataGetter::WaitForRequest(std::shared_ptr<engine::WebRequest> www,
                                                 std::int32_t requestId,
                                                 AnswerReceiver answerResiver) {
    // The first look is in the next frame, so even a request that failed at once (a URL that
    // is not http or https) answers after Get has returned. A plain loop rather than WaitUntil
    // with a capturing lambda: GCC 12 mishandles such a temporary inside co_await.
    do {
        co_await engine::WaitFrame{};
    } while (!www->isDone());
    if (!answerResiver) co_return;
    // Only the fact of failure is passed on: an error text may hold server or path details.
    if (www->error().empty()) {
        answerResiver(true, www->text(), requestId);
    } else {
        answerResiver(false, std::string(), requestId);
    }
}

}  // namespace inkworm
