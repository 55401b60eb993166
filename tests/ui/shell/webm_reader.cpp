/*
 * Decodes a media file through FFmpeg into a count of pictures, a single channel of float samples
 * and the codec names and sizes, so that a test can check what an export really holds. ReadWebm
 * opens the file, picks one video and one audio stream, then feeds packets to their decoders in
 * file order, handing each picture to the caller as it comes and gathering the sound. One frame
 * and one packet serve both streams, so a decoder is drained before the next packet is read.
 */
#include "tests/ui/shell/webm_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <cstring>
#include <memory>

namespace skorvane::ui::testing {

namespace {

// Owns each FFmpeg object that lasts the whole read, so any return from ReadWebm releases them.
// The freeing calls accept null, which covers a file that failed to open or a stream that was
// never found.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  ~Decoding() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

// Returns null when the decoder is missing or will not open, since avcodec_free_context also
// clears the pointer. VP9 is asked for by name, so an FFmpeg built without libvpx gives null here
// even if it has another VP9 decoder.
AVCodecContext* OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = stream.codecpar->codec_id == AV_CODEC_ID_VP9
                             ? avcodec_find_decoder_by_name("libvpx-vp9")
                             : avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, stream.codecpar);
  if (avcodec_open2(context, codec, nullptr) < 0) avcodec_free_context(&context);
  return context;
}

}  // namespace

WebmContents ReadWebm(const std::string& path,
                      const std::function<void(std::int64_t, const QImage&)>& picture) {
  // This level holds for the whole process, not only for this read.
  av_log_set_level(AV_LOG_QUIET);
  WebmContents out;
  Decoding d;
  if (avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(d.format, nullptr) < 0) {
    out.error = "not a media file";
    return out;
  }
  int videoIndex = -1, audioIndex = -1;
  for (unsigned i = 0; i < d.format->nb_streams; ++i) {
    const AVStream& stream = *d.format->streams[i];
    // The first stream of each kind is taken. Its index is set even if its decoder fails to open,
    // so a later stream is not tried instead.
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
      videoIndex = static_cast<int>(i);
      d.video = OpenDecoder(stream);
      out.videoCodec = avcodec_get_name(stream.codecpar->codec_id);
      out.width = stream.codecpar->width;
      out.height = stream.codecpar->height;
    } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
      audioIndex = static_cast<int>(i);
      d.audio = OpenDecoder(stream);
      out.audioCodec = avcodec_get_name(stream.codecpar->codec_id);
      out.sampleRate = stream.codecpar->sample_rate;
    }
  }
  if (d.video == nullptr || d.audio == nullptr) {
    out.error = "no decodable video and audio streams";
    return out;
  }

  const auto takePictures = [&] {
    while (avcodec_receive_frame(d.video, d.frame) == 0) {
      QImage image(d.frame->width, d.frame->height, QImage::Format_RGB32);
      // GBRP keeps its planes in the order green, blue, red. The values are copied with no colour
      // conversion, so a lossless film can be compared pixel for pixel. Rows are found through
      // linesize, which may be wider than the picture.
      if (d.frame->format == AV_PIX_FMT_GBRP) {
        for (int y = 0; y < d.frame->height; ++y) {
          auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
          const std::uint8_t* g =
              d.frame->data[0] + static_cast<std::ptrdiff_t>(y) * d.frame->linesize[0];
          const std::uint8_t* b =
              d.frame->data[1] + static_cast<std::ptrdiff_t>(y) * d.frame->linesize[1];
          const std::uint8_t* r =
              d.frame->data[2] + static_cast<std::ptrdiff_t>(y) * d.frame->linesize[2];
          for (int x = 0; x < d.frame->width; ++x) line[x] = qRgb(r[x], g[x], b[x]);
        }
      } else {
        d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                        static_cast<AVPixelFormat>(d.frame->format), d.frame->width,
                                        d.frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
        // libswscale may write past a line's end: a padded buffer first.
        AVFrame* packed = av_frame_alloc();
        packed->format = AV_PIX_FMT_RGB32;
        packed->width = d.frame->width;
        packed->height = d.frame->height;
        av_frame_get_buffer(packed, 0);
        sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, packed->data,
                  packed->linesize);
        // Copied row by row, as the padded buffer and the image can differ in bytes per line; a
        // pixel is four bytes in both.
        for (int y = 0; y < d.frame->height; ++y) {
          std::memcpy(image.scanLine(y),
                      packed->data[0] + static_cast<std::ptrdiff_t>(y) * packed->linesize[0],
                      static_cast<std::size_t>(d.frame->width) * 4);
        }
        av_frame_free(&packed);
      }
      // The number is passed before it is raised, so pictures count from 0 in decoding order.
      if (picture) picture(out.pictures, image);
      ++out.pictures;
      av_frame_unref(d.frame);
    }
  };
  const auto takeSound = [&] {
    while (avcodec_receive_frame(d.audio, d.frame) == 0) {
      const int n = d.frame->nb_samples;
      if (d.frame->format == AV_SAMPLE_FMT_FLTP || d.frame->format == AV_SAMPLE_FMT_FLT) {
        const auto* s = reinterpret_cast<const float*>(d.frame->data[0]);
        // Only the first channel is kept. Interleaved stereo has a step of 2, so sample 3 is read
        // from s[6]; planar sound has that channel alone in data[0], hence 1.
        const int step = d.frame->format == AV_SAMPLE_FMT_FLT ? d.frame->ch_layout.nb_channels : 1;
        for (int i = 0; i < n; ++i) out.sound.push_back(s[static_cast<std::ptrdiff_t>(i) * step]);
      } else if (d.frame->format == AV_SAMPLE_FMT_S16) {
        const auto* s = reinterpret_cast<const std::int16_t*>(d.frame->data[0]);
        const int step = d.frame->ch_layout.nb_channels;
        // Scaled to the range of the float formats: -32768 becomes -1.0 and 16384 becomes 0.5.
        for (int i = 0; i < n; ++i)
          out.sound.push_back(static_cast<float>(s[static_cast<std::ptrdiff_t>(i) * step]) /
                              32768.0f);
      }
      av_frame_unref(d.frame);
    }
  };

  while (av_read_frame(d.format, d.packet) >= 0) {
    if (d.packet->stream_index == videoIndex) {
      avcodec_send_packet(d.video, d.packet);
      takePictures();
    } else if (d.packet->stream_index == audioIndex) {
      avcodec_send_packet(d.audio, d.packet);
      takeSound();
    }
    av_packet_unref(d.packet);
  }
  // A null packet tells a decoder that the input has ended, and it gives up the frames it still
  // holds. Without this the last pictures or samples could be missing from the counts.
  avcodec_send_packet(d.video, nullptr);
  takePictures();
  avcodec_send_packet(d.audio, nullptr);
  takeSound();
  out.ok = true;
  return out;
}

}  // namespace skorvane::ui::testing
