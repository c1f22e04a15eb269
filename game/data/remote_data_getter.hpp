// remote_data_getter.hpp: fetches the text behind a URL and hands it, with the caller's request
// number, to a callback on the main thread. Survives scene loads, and so do its requests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/services/web_request.hpp"
#include "game/util/singleton_scene_object.hpp"

namespace inkworm {

class RemoteDataGetter : public SingletonSceneObject<RemoteDataGetter> {
  public:
    using AnswerReceiver =
        std::function<void(bool success, const std::string& text, std::int32_t requestId)>;

    // Returns at once; the answer comes in a later frame, exactly once per request.
    void Get(const std::string& url, std::int32_t requestId, AnswerReceiver answerResiver);
    // The same for a POST of a JSON body (the rank service's progress reports).
    void PostJson(const std::string& url, std::string jsonBody, std::int32_t requestId,
                  AnswerReceiver answerResiver);

    // Looks once per frame whether `www` has finished, then answers. Used only by Get.
    static engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> www,
                                          std::int32_t requestId, AnswerReceiver answerResiver);
};

}  // namespace inkworm
