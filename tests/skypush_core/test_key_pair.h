#pragma once
// A throwaway 1024-bit RSA key and its self-signed certificate, made once with
//   openssl req -x509 -newkey rsa:1024 -nodes -keyout test.key -out test.crt -days 36500
// for tests only.

namespace skypush_test {

inline constexpr const char* testCertificate = R"pem(-----BEGIN CERTIFICATE-----
MIICFDCCAX2gAwIBAgIUDe0+SLExS6Ratp8Et6tBoVEL/OwwDQYJKoZIhvcNAQEL
BQAwGzEZMBcGA1UEAwwQc2t5cHVzaCB0ZXN0IGtleTAgFw0yNjEyMjcxMjIzMjJa
GA8yMTI2MTIwMzEyMjMyMlowGzEZMBcGA1UEAwwQc2t5cHVzaCB0ZXN0IGtleTCB
nzANBgkqhkiG9w0BAQEFAAOBjQAwgYkCgYEAnY3GN+sZBD9Udk94SE5ZJl50N6RY
rTl8l1t9bREM6nm7EnoZxu6k3bpXGIiYNPfwjNQ/rr4Yv9cbk2k+8lKR429sfxsC
EQV7ep7+K1uyWuZ1O0soUIbkNzL2owzVClhP63gqI6kdE35kWjBiRTWOV71lk9mg
Icc8N7u3R9omNOcCAwEAAaNTMFEwHQYDVR0OBBYEFIO1g9J1JZgWdFReplXfFz+1
qI51MB8GA1UdIwQYMBaAFIO1g9J1JZgWdFReplXfFz+1qI51MA8GA1UdEwEB/wQF
MAMBAf8wDQYJKoZIhvcNAQELBQADgYEAWaRug8KbE3hJdUPABS1obPxQPBeBNkZ9
iuz+51tGfakWmNDZ4/QjMvPmOSpMW9WzqhOl043/o2akM/iOGePZ4TekrEKfplF/
+F56WhJRySTgDQfvFDqxZATAcsd6BXR1lK0KyrpWvoQ7vlCTPcuH+2Fzf9LIgLMs
06tvA/QQowk=
-----END CERTIFICATE-----
)pem";

inline constexpr const char* testPrivateKey = R"pem(-----BEGIN PRIVATE KEY-----
MIICdgIBADANBgkqhkiG9w0BAQEFAASCAmAwggJcAgEAAoGBAJ2NxjfrGQQ/VHZP
eEhOWSZedDekWK05fJdbfW0RDOp5uxJ6GcbupN26VxiImDT38IzUP66+GL/XG5Np
PvJSkeNvbH8bAhEFe3qe/itbslrmdTtLKFCG5Dcy9qMM1QpYT+t4KiOpHRN+ZFow
YkU1jle9ZZPZoCHHPDe7t0faJjTnAgMBAAECgYAWLCiUIALSRTNWvxJXYqdLLgm+
9uL/5dIx3s9E9RxTNzRrgkF0bItJJPsy2a5J7gatWwVnSxtijBw2X55bLeGX3sN6
QZLM4BgWt7Sgvj+tazUOooyg2k9QMUlBl7RgQdX0bXsaONfft+o1kOkZFeC4pIZT
WTMlvzaZn5NipV8wkQJBAMs63CoKVYzsfOW+jlajCTzfvObtK97QAmUZx/nuOJ2B
CQS+A1JJz8ccjsWLVUgcY+4mTYO6h4UxF98TGEg+rUkCQQDGdrjsVK1RZRVu/V+Y
/ck2tqrXRnTuPkV/Pkj9zrMizn0ZXWxr+SMGQBCciI1rcClYa/BUqW1y25wKWzwt
n8CvAkEAnodxilG5Xk5zNvuoKKjQ4e1de31yhUIZPCgaODm9bA9lq49VI/Fz5MvA
CxSfF7sdsH2sZZ8xa5JaHqbUgDZ0EQJAF/jHJWSk+qvnBtz76xLcdwthX1dXUF+d
LV1sm5uX76BZY/Lw4anaHSsn1oB39H47wD5pbRB58+Gq22Vhw3EEaQJAB3gbYtrZ
KZDi8YE04LkFzl+rBO05HzdP+8eTD3l5/8DBTDmfCtYdr8RH+NgTBR8pg7tCyCzt
b7hsTJ9xqY4RWA==
-----END PRIVATE KEY-----
)pem";

}  // namespace skypush_test
