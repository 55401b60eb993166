/*
 * Turns pictures and their sound into a WebM file with VP9 and Opus, holding FFmpeg's objects in
 * one Parts that frees them however far the set-up got. Open builds the encoders, streams and
 * frames, then opens the file and writes its header. Add converts a picture to the encoder's
 * layout and sends it, then sends the sound in Opus-sized pieces from a small waiting buffer. Both
 * kinds go through Send and Drain, which hand finished packets to the file. Finish comes last: it
 * pads the sound, empties both encoders and writes the trailer.
 */
#include "ui/webm_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace skorvane::ui {

namespace {

constexpr int OpusFrameSamples = 960;  // 20 ms at 48 kHz

std::string AvWords(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Owns the FFmpeg objects. The pointers start null and the freeing calls accept null, so Open can
// return at any failure and leave the cleaning up to the destructor.
struct WebmWriter::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* packed = nullptr;  // the picture as given, in a buffer libswscale may overread
  AVFrame* sound = nullptr;
  // One packet serves both encoders: writing it to the file leaves it blank for the next.
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool lossless = false;
  bool headerWritten = false;
  bool opened = false;  // the file
  // Also the next picture's timestamp, in fortieths of a second.
  std::int64_t pictures = 0;
  std::int64_t samples = 0;    // sent to the sound encoder
  std::vector<float> waiting;  // samples short of an Opus frame

  ~Parts() {
    // The file's handle lies inside `format`, so it is closed before that is freed. Without Finish
    // the file is closed with no trailer.
    if (opened) avio_closep(&format->pb);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&packed);
    av_frame_free(&sound);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_free_context(format);
  }

  // Takes what `codec` has ready into the file.
  bool Drain(AVCodecContext* codec, AVStream* stream, std::string& error) {
    while (true) {
      const int got = avcodec_receive_packet(codec, packet);
      // Neither is a failure: EAGAIN means the encoder wants more input first, EOF that it has
      // been emptied after a null frame.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) {
        error = "the encoder failed: " + AvWords(got);
        return false;
      }
      // The encoders count in pictures or samples, while the WebM muxer sets its streams to
      // milliseconds when the header is written: picture 3 becomes 75, sample 960 becomes 20.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int wrote = av_interleaved_write_frame(format, packet);
      if (wrote < 0) {
        error = AvWords(wrote);
        return false;
      }
    }
  }

  // Sends one frame, or with null tells the encoder that no more will come. Draining after each
  // send makes room for the next, so EAGAIN is not expected here and counts as a failure.
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    const int sent = avcodec_send_frame(codec, frame);
    if (sent < 0) {
      error = "the encoder failed: " + AvWords(sent);
      return false;
    }
    return Drain(codec, stream, error);
  }

  // Sends the oldest 960 samples of `waiting`, which must hold at least that many. The timestamp
  // is the number of samples sent before: 0, 960, 1920.
  bool SendSound(std::string& error) {
    // The encoder may still hold the last frame's buffer; the frame then gets a new one, so that
    // sound already handed over is not changed.
    if (av_frame_make_writable(sound) < 0) {
      error = "out of memory";
      return false;
    }
    std::copy_n(waiting.begin(), OpusFrameSamples, reinterpret_cast<float*>(sound->data[0]));
    waiting.erase(waiting.begin(), waiting.begin() + OpusFrameSamples);
    sound->pts = samples;
    samples += OpusFrameSamples;
    return Send(audio, audioStream, sound, error);
  }
};

WebmWriter::WebmWriter(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
WebmWriter::~WebmWriter() = default;

std::unique_ptr<WebmWriter> WebmWriter::Open(const std::string& path, const WebmSettings& settings,
                                             std::string& error) {
  // FFmpeg's own notes (libvpx's version line) are not the program's to print.
  av_log_set_level(AV_LOG_ERROR);
  auto p = std::make_unique<Parts>();
  p->lossless = settings.lossless;
  int status = avformat_alloc_output_context2(&p->format, nullptr, "webm", path.c_str());
  if (status < 0 || p->format == nullptr) {
    error = "FFmpeg cannot write WebM: " + AvWords(status);
    return nullptr;
  }
  const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
  const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
  if (vp9 == nullptr || opus == nullptr) {
    error = "FFmpeg has no VP9 or Opus encoder (libvpx-vp9, libopus)";
    return nullptr;
  }
  // A container with this flag keeps the codecs' set-up data in its own header, and the encoders
  // must be told so before they are opened.
  const bool globalHeader = (p->format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

  p->video = avcodec_alloc_context3(vp9);
  p->video->width = settings.width;
  p->video->height = settings.height;
  p->video->time_base = AVRational{1, VideoFramesPerSecond};
  p->video->framerate = AVRational{VideoFramesPerSecond, 1};
  p->video->gop_size = 10 * VideoFramesPerSecond;
  // GBRP keeps all three colours at full size, as exact pictures need; YUV420P halves the colour
  // planes both ways.
  p->video->pix_fmt = settings.lossless ? AV_PIX_FMT_GBRP : AV_PIX_FMT_YUV420P;
  p->video->thread_count = 4;
  if (globalHeader) p->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* vp9Options = nullptr;
  // The rink's flat colours and few moving sprites take little: the fastest
  // of libvpx's settings keeps the export well ahead of the match's pace.
  av_dict_set(&vp9Options, "deadline", "realtime", 0);
  av_dict_set(&vp9Options, "cpu-used", "8", 0);
  av_dict_set(&vp9Options, "row-mt", "1", 0);
  if (settings.lossless) {
    av_dict_set(&vp9Options, "lossless", "1", 0);
  } else {
    // With no target bit rate, crf alone sets the quality and the file's size follows from the
    // pictures.
    p->video->bit_rate = 0;
    av_dict_set(&vp9Options, "crf", "28", 0);
    av_dict_set(&vp9Options, "b", "0", 0);
  }
  status = avcodec_open2(p->video, vp9, &vp9Options);
  // avcodec_open2 leaves the options it did not take in the dictionary, so it is freed whether or
  // not the encoder started.
  av_dict_free(&vp9Options);
  if (status < 0) {
    error = "the VP9 encoder cannot start: " + AvWords(status);
    return nullptr;
  }

  p->audio = avcodec_alloc_context3(opus);
  p->audio->sample_rate = VideoSampleRate;
  p->audio->sample_fmt = AV_SAMPLE_FMT_FLT;
  p->audio->bit_rate = 96000;
  p->audio->time_base = AVRational{1, VideoSampleRate};
  av_channel_layout_default(&p->audio->ch_layout, 1);
  if (globalHeader) p->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  status = avcodec_open2(p->audio, opus, nullptr);
  if (status < 0) {
    error = "the Opus encoder cannot start: " + AvWords(status);
    return nullptr;
  }

  p->videoStream = avformat_new_stream(p->format, nullptr);
  p->audioStream = avformat_new_stream(p->format, nullptr);
  if (p->videoStream == nullptr || p->audioStream == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  p->videoStream->time_base = p->video->time_base;
  p->audioStream->time_base = p->audio->time_base;
  // Copied only once the encoders are open, since opening them fills in the set-up data that the
  // file's header needs.
  avcodec_parameters_from_context(p->videoStream->codecpar, p->video);
  avcodec_parameters_from_context(p->audioStream->codecpar, p->audio);

  p->picture = av_frame_alloc();
  p->sound = av_frame_alloc();
  p->packet = av_packet_alloc();
  p->picture->format = p->video->pix_fmt;
  p->picture->width = settings.width;
  p->picture->height = settings.height;
  p->sound->format = AV_SAMPLE_FMT_FLT;
  p->sound->nb_samples = OpusFrameSamples;
  p->sound->sample_rate = VideoSampleRate;
  av_channel_layout_default(&p->sound->ch_layout, 1);
  if (av_frame_get_buffer(p->picture, 0) < 0 || av_frame_get_buffer(p->sound, 0) < 0) {
    error = "out of memory";
    return nullptr;
  }
  // Only the lossy way converts from RGB to YUV, at the same size; the lossless one copies the
  // colours straight into `picture`.
  if (!settings.lossless) {
    p->packed = av_frame_alloc();
    p->packed->format = AV_PIX_FMT_RGB32;
    p->packed->width = settings.width;
    p->packed->height = settings.height;
    if (av_frame_get_buffer(p->packed, 0) < 0) {
      error = "out of memory";
      return nullptr;
    }
    p->scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB32, settings.width,
                               settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                               nullptr);
    if (p->scaler == nullptr) {
      error = "the colour conversion cannot start";
      return nullptr;
    }
  }

  // Opened after the encoders and frames are ready, so a failure in making those leaves a file
  // already at `path` untouched.
  status = avio_open(&p->format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (status < 0) {
    error = AvWords(status);
    return nullptr;
  }
  p->opened = true;
  status = avformat_write_header(p->format, nullptr);
  if (status < 0) {
    error = AvWords(status);
    return nullptr;
  }
  p->headerWritten = true;
  return std::unique_ptr<WebmWriter>(new WebmWriter(std::move(p)));
}

// The picture must have the size given to Open: the loops follow the picture, while the frames
// were made from the settings. The samples are copied, so the caller may reuse its buffer.
bool WebmWriter::Add(const QImage& picture, const float* samples, std::string& error) {
  Parts& p = *parts_;
  const QImage rgb = picture.format() == QImage::Format_RGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  if (av_frame_make_writable(p.picture) < 0) {
    error = "out of memory";
    return false;
  }
  if (p.lossless) {
    // Planar G, B, R: the picture's bytes as they are.
    for (int y = 0; y < rgb.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      // A plane's rows are linesize bytes apart, which can be more than the width.
      std::uint8_t* g =
          p.picture->data[0] + static_cast<std::ptrdiff_t>(y) * p.picture->linesize[0];
      std::uint8_t* b =
          p.picture->data[1] + static_cast<std::ptrdiff_t>(y) * p.picture->linesize[1];
      std::uint8_t* r =
          p.picture->data[2] + static_cast<std::ptrdiff_t>(y) * p.picture->linesize[2];
      for (int x = 0; x < rgb.width(); ++x) {
        g[x] = static_cast<std::uint8_t>(qGreen(line[x]));
        b[x] = static_cast<std::uint8_t>(qBlue(line[x]));
        r[x] = static_cast<std::uint8_t>(qRed(line[x]));
      }
    }
  } else {
    for (int y = 0; y < rgb.height(); ++y) {
      std::memcpy(p.packed->data[0] + static_cast<std::ptrdiff_t>(y) * p.packed->linesize[0],
                  rgb.constScanLine(y), static_cast<std::size_t>(rgb.width()) * 4);
    }
    sws_scale(p.scaler, p.packed->data, p.packed->linesize, 0, rgb.height(), p.picture->data,
              p.picture->linesize);
  }
  p.picture->pts = p.pictures++;
  if (!p.Send(p.video, p.videoStream, p.picture, error)) return false;
  p.waiting.insert(p.waiting.end(), samples, samples + SamplesPerVideoFrame);
  // Each picture brings 1200 samples and a frame takes 960, so 240, 480, 720 and then 0 are left
  // over in turn, every fourth picture sending two frames.
  while (p.waiting.size() >= OpusFrameSamples) {
    if (!p.SendSound(error)) return false;
  }
  return true;
}

// After the null frames the encoders take nothing more, so Add must not follow. Both are emptied
// before the trailer, which ends the file.
bool WebmWriter::Finish(std::string& error) {
  Parts& p = *parts_;
  if (!p.waiting.empty()) {
    // Silence fills the last frame: 240 samples left over get 720 zeros.
    p.waiting.resize(OpusFrameSamples, 0.0f);
    if (!p.SendSound(error)) return false;
  }
  if (!p.Send(p.video, p.videoStream, nullptr, error)) return false;
  if (!p.Send(p.audio, p.audioStream, nullptr, error)) return false;
  const int status = av_write_trailer(p.format);
  if (status < 0) {
    error = AvWords(status);
    return false;
  }
  p.headerWritten = false;
  const int closed = avio_closep(&p.format->pb);
  // avio_closep clears the handle even when it fails, so this is set before the result is looked
  // at and the destructor does not close again.
  p.opened = false;
  if (closed < 0) {
    error = AvWords(closed);
    return false;
  }
  return true;
}

}  // namespace skorvane::ui
