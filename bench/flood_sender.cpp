// Paced sender of changing weather records over loopback multicast, for the
// flood measurement (flood_cpu.sh). Every record differs from the one before
// in the values the main window shows at once (temperature, humidity, wind,
// time, solar reading), so no widget can skip its repaint as "unchanged".
//   flood_sender GROUP PORT RATE SECONDS [BYTES]
// With BYTES (up to 65,507), each record is padded with short fields to that
// size: rubbish on the port that still opens like a record.
// Prints the number of records sent. Run it only inside a private network
// namespace whose multicast route points at loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A full record of 177 fields, as bench_record uses: the fields the viewer
// reads get values derived from the record's sequence number n.
std::string record(long n)
{
    std::vector<std::string> f(177);
    char buf[64];
    for (int i = 0; i < 177; ++i) {
        std::snprintf(buf, sizeof buf, "%.1f", i * 1.37 - 40);
        f[i] = i % 7 == 0 ? "-" : buf;
    }
    auto set = [&](int i, const char *fmt, double v) {
        std::snprintf(buf, sizeof buf, fmt, v);
        f[i] = buf;
    };
    f[0] = "12345";
    set(1, "%.1f", 2 + (n % 90) * 0.1);             // average speed
    set(2, "%.1f", 4 + (n % 130) * 0.1);            // gust
    set(3, "%.0f", double((n * 7) % 360));          // direction
    set(4, "%.1f", -5 + (n % 400) * 0.1);           // temperature
    set(5, "%.0f", double(30 + n % 60));            // humidity
    set(6, "%.1f", 990 + (n % 300) * 0.1);          // pressure
    set(7, "%.1f", (n % 50) * 0.2);                 // rain today
    set(12, "%.1f", 18 + (n % 70) * 0.1);           // indoor temperature
    set(13, "%.0f", double(35 + n % 30));           // indoor humidity
    set(29, "%.0f", double((n / 3600) % 24));       // hour
    set(30, "%.0f", double((n / 60) % 60));         // minute
    set(31, "%.0f", double(n % 60));                // second
    f[32] = "Bench-Station";
    set(34, "%.0f", double(n % 101));               // solar
    f[35] = "12";
    f[36] = "6";
    set(46, "%.1f", 25.0);
    set(47, "%.1f", -6.0);
    set(71, "%.1f", 17.0);
    f[176] = "!!end!!";
    std::string text;
    for (int i = 0; i < 177; ++i) {
        if (i)
            text += ' ';
        text += f[i];
    }
    return text;
}

void addNs(timespec &t, long ns)
{
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s GROUP PORT RATE SECONDS [BYTES]\n", argv[0]);
        return 2;
    }
    const long bytes = argc == 6 ? std::atol(argv[5]) : 0;
    if (bytes < 0 || bytes > 65507) {
        std::fprintf(stderr, "BYTES must be 0..65507\n");
        return 2;
    }
    const char *group = argv[1];
    const int port = std::atoi(argv[2]);
    const double rate = std::atof(argv[3]);
    const double seconds = std::atof(argv[4]);
    if (port < 1024 || port > 65535 || !(rate > 0) || !(seconds > 0)) {
        std::fprintf(stderr, "port must be 1024..65535, rate and seconds positive\n");
        return 2;
    }

    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) {
        std::perror("socket");
        return 1;
    }
    // Never past this host: one hop at most, and looped back to local listeners.
    unsigned char ttl = 0;
    unsigned char loop = 1;
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    in_addr lo{};
    inet_pton(AF_INET, "127.0.0.1", &lo);
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, &lo, sizeof lo);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, group, &to.sin_addr) != 1) {
        std::fprintf(stderr, "not an IPv4 address: %s\n", group);
        return 2;
    }

    const long total = long(rate * seconds + 0.5);
    const long periodNs = long(1e9 / rate);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long sent = 0;
    for (long n = 0; n < total; ++n) {
        std::string text = record(n);
        while (long(text.size()) + 4 <= bytes)
            text += " 1.5";
        if (long(text.size()) < bytes)
            text.append(size_t(bytes - long(text.size())), '7');
        if (sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) >= 0)
            ++sent;
        // Absolute deadlines, so a late wake-up does not lower the rate.
        addNs(next, periodNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
    }
    close(s);
    std::printf("%ld\n", sent);
    return 0;
}
